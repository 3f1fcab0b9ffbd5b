#include "shell/shell.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sys/mman.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "common/json.h"
#include "common/log.h"
#include "shell/web_tuning.h"
#include "shell/window_numbers.h"

namespace dravine::shell {

namespace {
constexpr const char *kScheme = "app";
constexpr const char *kAppOrigin = "app://localhost";
constexpr const char *kChannel = "dravine";
} // namespace

// A popup window is moved by the shell itself: no window manager sees it.
struct PopupDrag {
  GdkSeat *seat = nullptr;
  int pointerX = 0, pointerY = 0; // where the pointer was when the drag began
  int windowX = 0, windowY = 0;
};

struct Window {
  config::WindowConfig config;
  GtkWidget *window = nullptr;
  WebKitWebView *view = nullptr;
  WebKitUserContentManager *content = nullptr;
  bool popup = false;
  bool maximized = false;
  int width = 0, height = 0, x = 0, y = 0;
  std::optional<PopupDrag> drag;
};

struct App::Impl {
  ShellOptions options;
  std::string pageOrigin; // where pages come from, "app://localhost" or the dev server
  bool reportedUnknownDevPage = false;
  InvokeHandler invokeHandler;
  WindowEventHook windowEventHook;
  WebKitWebContext *context = nullptr;
  WebKitWebView *firstView = nullptr;
  std::map<std::string, std::unique_ptr<Window>> windows;
  int exitCode = 0;

  std::mutex queueLock;
  std::deque<std::function<void()>> queue;
  bool drainScheduled = false;

  static gboolean drain(gpointer data);
  void post(std::function<void()> work);
  bool allowedUri(const char *uri) const;
  bool fromDevServer(const char *uri) const;
  // A response from the development server that lacks its token is refused; the window
  // shows the built-in page instead.
  bool refuseUnknownDevPage(WebKitWebView *view, WebKitResponsePolicyDecision *decision);
  std::string pageUrl(const config::WindowConfig &w) const;
  Window *find(const std::string &label) const {
    auto it = windows.find(label);
    return it == windows.end() ? nullptr : it->second.get();
  }
  Window *findByContent(WebKitUserContentManager *content) const {
    for (const auto &[label, w] : windows)
      if (w->content == content) return w.get();
    return nullptr;
  }
  void sendToWindow(Window &w, const std::string &event, const std::string &payloadJson);
  void handleMessage(Window &w, JSCValue *value, WebKitScriptMessageReply *reply);
  void handleWindowOp(Window &w, const Json &message, const Reply &done);
};

namespace {

// Holds a page's reply channel until the answer is ready.
struct PendingReply {
  WebKitScriptMessageReply *reply;
  JSCContext *context;
  std::atomic<bool> answered{false};
  PendingReply(WebKitScriptMessageReply *r, JSCContext *c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void answer(const Result<std::string> &json) {
    if (answered.exchange(true)) return;
    if (json) {
      JSCValue *value = jsc_value_new_string(context, json->c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, json.error().text().c_str());
    }
  }
};

std::string jsonText(const std::string &text) { return dumpJson(Json(text)); }

// A served file's pages of the program image are given back once WebKit has read them: the web
// process keeps its own copy, and the page asks again for nothing but a reload. Touched again, they
// come back from the file.
void releaseServedPages(gpointer resource) {
  const auto *r = static_cast<const Resource *>(resource);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first =
      (reinterpret_cast<std::uintptr_t>(r->begin) + page - 1) & ~(page - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(r->end) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
}

GInputStream *streamOf(const Resource &resource) {
  GBytes *bytes = g_bytes_new_with_free_func(resource.begin, resource.end - resource.begin,
                                             releaseServedPages, const_cast<Resource *>(&resource));
  GInputStream *stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

void serveScheme(WebKitURISchemeRequest *request, gpointer data) {
  auto *impl = static_cast<App::Impl *>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  const Resource *resource = findResource(impl->options.resources, path);
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy",
                              impl->options.contentSecurityPolicy.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  GInputStream *stream;
  gint64 size = 0;
  std::string mime;
  if (resource) {
    size = resource->end - resource->begin;
    stream = streamOf(*resource);
    mime = std::string(mimeTypeFor(path));
  } else {
    stream = g_memory_input_stream_new();
    mime = "text/plain";
  }
  soup_message_headers_append(headers, "Content-Type", mime.c_str());
  WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers
  if (!resource) webkit_uri_scheme_response_set_status(response, 404, "Not Found");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean onDecidePolicy(WebKitWebView *view, WebKitPolicyDecision *decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  auto *impl = static_cast<App::Impl *>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return impl->refuseUnknownDevPage(view, WEBKIT_RESPONSE_POLICY_DECISION(decision));
  WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest *request = webkit_navigation_action_get_request(action);
  const char *uri = webkit_uri_request_get_uri(request);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && impl->allowedUri(uri)) return FALSE;
  webkit_policy_decision_ignore(decision); // no leaving the app, no new windows
  return TRUE;
}

gboolean onScriptMessage(WebKitUserContentManager *content, JSCValue *value,
                         WebKitScriptMessageReply *reply, gpointer data) {
  auto *impl = static_cast<App::Impl *>(data);
  Window *w = impl->findByContent(content);
  if (!w) {
    webkit_script_message_reply_return_error_message(reply, "unknown window");
    return TRUE;
  }
  impl->handleMessage(*w, value, reply);
  return TRUE;
}

gboolean onConfigure(GtkWidget *, GdkEventConfigure *, gpointer data);
gboolean onWindowState(GtkWidget *, GdkEventWindowState *event, gpointer data);
void onDestroy(GtkWidget *, gpointer data);
gboolean onContextMenu(WebKitWebView *, WebKitContextMenu *, GdkEvent *, WebKitHitTestResult *,
                       gpointer) {
  return TRUE; // the page has no browser menu
}

struct WindowRef {
  App::Impl *impl;
  std::string label;
};

// Sizes and positions reach the page in physical pixels, as the page converts them.
gboolean onConfigure(GtkWidget *widget, GdkEventConfigure *, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  Window *w = ref->impl->find(ref->label);
  if (!w) return FALSE;
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  const int scale = gtk_widget_get_scale_factor(widget);
  width *= scale, height *= scale, x *= scale, y *= scale;
  if (width != w->width || height != w->height) {
    w->width = width;
    w->height = height;
    ref->impl->sendToWindow(*w, "window://resized",
                            dumpJson(Json{{"width", width}, {"height", height}}));
  }
  if (x != w->x || y != w->y) {
    w->x = x;
    w->y = y;
    ref->impl->sendToWindow(*w, "window://moved", dumpJson(Json{{"x", x}, {"y", y}}));
  }
  return FALSE;
}

gboolean onWindowState(GtkWidget *, GdkEventWindowState *event, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  Window *w = ref->impl->find(ref->label);
  if (!w) return FALSE;
  bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (maximized != w->maximized) {
    w->maximized = maximized;
    ref->impl->sendToWindow(*w, "window://resized",
                            dumpJson(Json{{"width", w->width}, {"height", w->height}}));
  }
  return FALSE;
}

gboolean onPopupMotion(GtkWidget *widget, GdkEventMotion *event, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  Window *w = ref->impl->find(ref->label);
  if (!w || !w->drag) return FALSE;
  gtk_window_move(GTK_WINDOW(widget),
                  w->drag->windowX + static_cast<int>(event->x_root) - w->drag->pointerX,
                  w->drag->windowY + static_cast<int>(event->y_root) - w->drag->pointerY);
  return TRUE;
}

void endPopupDrag(Window &w) {
  if (!w.drag) return;
  gdk_seat_ungrab(w.drag->seat);
  w.drag.reset();
}

gboolean onPopupRelease(GtkWidget *, GdkEventButton *event, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  Window *w = ref->impl->find(ref->label);
  if (!w || !w->drag || event->button != 1) return FALSE;
  endPopupDrag(*w);
  return TRUE;
}

gboolean onPopupGrabBroken(GtkWidget *, GdkEvent *, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  if (Window *w = ref->impl->find(ref->label)) w->drag.reset();
  return FALSE;
}

// Follows the pointer while the first button stays down.
void beginPopupDrag(Window &w) {
  GdkWindow *gdk = gtk_widget_get_window(w.window);
  if (!gdk || w.drag) return;
  GdkSeat *seat = gdk_display_get_default_seat(gtk_widget_get_display(w.window));
  GdkDevice *pointer = gdk_seat_get_pointer(seat);
  GdkModifierType held{};
  gdk_window_get_device_position(gdk, pointer, nullptr, nullptr, &held);
  if (!(held & GDK_BUTTON1_MASK)) return; // released before the request arrived
  PopupDrag drag;
  drag.seat = seat;
  gdk_device_get_position(pointer, nullptr, &drag.pointerX, &drag.pointerY);
  gtk_window_get_position(GTK_WINDOW(w.window), &drag.windowX, &drag.windowY);
  if (gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr,
                    nullptr) == GDK_GRAB_SUCCESS)
    w.drag = drag;
}

void onDestroy(GtkWidget *, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  App::Impl *impl = ref->impl;
  std::string label = ref->label;
  auto it = impl->windows.find(label);
  if (it != impl->windows.end()) {
    g_object_unref(it->second->content);
    impl->windows.erase(it);
  }
  if (impl->windowEventHook) impl->windowEventHook(label, WindowEvent::Destroyed);
}

// The window itself in the page's colour: it shows from the first frame, while the web process
// still starts, instead of the theme's light grey.
void paintBackground(GtkWidget *window, const config::Color &c) {
  char css[64];
  std::snprintf(css, sizeof css, "window { background-color: #%02x%02x%02x; }", c.red, c.green,
                c.blue);
  GtkCssProvider *provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

} // namespace

namespace {
bool isUnder(const char *uri, std::string_view origin) {
  if (!uri) return false;
  std::string_view u(uri);
  return u.size() > origin.size() && u.substr(0, origin.size()) == origin &&
         u[origin.size()] == '/';
}
} // namespace

bool App::Impl::fromDevServer(const char *uri) const {
  return options.devServer && isUnder(uri, options.devServer->origin);
}

bool App::Impl::allowedUri(const char *uri) const {
  return isUnder(uri, kAppOrigin) || fromDevServer(uri);
}

bool App::Impl::refuseUnknownDevPage(WebKitWebView *view, WebKitResponsePolicyDecision *decision) {
  WebKitURIResponse *response = webkit_response_policy_decision_get_response(decision);
  if (!fromDevServer(webkit_uri_response_get_uri(response))) return FALSE;
  SoupMessageHeaders *headers = webkit_uri_response_get_http_headers(response);
  const char *token =
      headers ? soup_message_headers_get_one(headers, config::kDevTokenHeader) : nullptr;
  if (token && token == options.devServer->token) return FALSE;
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  if (!reportedUnknownDevPage) {
    reportedUnknownDevPage = true;
    hostLog(LogArea::Dev, options.devServer->origin +
                              " did not present this run's token: the built-in page is shown");
  }
  if (webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
    // Not from inside the decision: the view is still busy with the refused load.
    std::string label;
    for (const auto &[l, w] : windows)
      if (w->view == view) label = l;
    post([this, label] {
      if (Window *w = find(label))
        webkit_web_view_load_uri(w->view, (std::string(kAppOrigin) + "/" + w->config.page).c_str());
    });
  }
  return TRUE;
}

std::string App::Impl::pageUrl(const config::WindowConfig &w) const {
  return pageOrigin + "/" + w.page;
}

gboolean App::Impl::drain(gpointer data) {
  auto *impl = static_cast<App::Impl *>(data);
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(impl->queueLock);
    work.swap(impl->queue);
    impl->drainScheduled = false;
  }
  for (auto &item : work)
    item();
  return G_SOURCE_REMOVE;
}

void App::Impl::sendToWindow(Window &w, const std::string &event, const std::string &payloadJson) {
  if (!allowedUri(webkit_web_view_get_uri(w.view))) return;
  std::string script = "window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__(" + jsonText(event) + "," +
                       payloadJson + ");";
  webkit_web_view_evaluate_javascript(w.view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

void App::Impl::handleMessage(Window &w, JSCValue *value, WebKitScriptMessageReply *reply) {
  if (!allowedUri(webkit_web_view_get_uri(w.view))) {
    webkit_script_message_reply_return_error_message(
        reply, "commands are accepted only from the application's own pages");
    return;
  }
  Json message;
  if (jsc_value_is_string(value)) {
    char *text = jsc_value_to_string(value);
    message = parseJson(text).value_or(Json());
    g_free(text);
  }
  if (!message.is_object() || !message.contains("kind") || !message["kind"].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "malformed message");
    return;
  }
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  Reply done = [pending](const Result<std::string> &json) { pending->answer(json); };
  routeMessage(
      message, w.config.label,
      [this, &w](const Json &m, const Reply &r) { handleWindowOp(w, m, r); }, invokeHandler, done);
}

void App::Impl::handleWindowOp(Window &w, const Json &message, const Reply &done) {
  const std::string op = message.value("op", "");
  GtkWindow *window = GTK_WINDOW(w.window);
  if (op == "minimize") {
    gtk_window_iconify(window);
  } else if (op == "toggleMaximize") {
    // A double click on a fixed-size panel's drag region is not a request to fill the screen.
    const bool canMaximize = !w.popup && w.config.resizable;
    if (canMaximize && w.maximized)
      gtk_window_unmaximize(window);
    else if (canMaximize)
      gtk_window_maximize(window);
  } else if (op == "close") {
    done(std::string("null"));
    gtk_window_close(window); // may destroy the window and this object
    return;
  } else if (op == "isMaximized") {
    done(std::string(w.maximized ? "true" : "false"));
    return;
  } else if (op == "scaleFactor") {
    done(std::to_string(gtk_widget_get_scale_factor(w.window)));
    return;
  } else if (op == "setSize") {
    auto width = pixelsAt(message, "width", 1, kMaxWindowPixels);
    auto height = pixelsAt(message, "height", 1, kMaxWindowPixels);
    if (!width || !height) {
      done(fail(ErrorKind::InvalidRequest,
                {"setSize", "width and height must be numbers from 1 to " +
                                std::to_string(kMaxWindowPixels)}));
      return;
    }
    // GTK holds a window that is not resizable at its default size, whatever it is asked.
    if (!w.config.resizable) gtk_window_set_default_size(window, *width, *height);
    gtk_window_resize(window, *width, *height);
  } else if (op == "setPosition") {
    auto x = pixelsAt(message, "x", -kMaxWindowPixels, kMaxWindowPixels);
    auto y = pixelsAt(message, "y", -kMaxWindowPixels, kMaxWindowPixels);
    if (!x || !y) {
      done(
          fail(ErrorKind::InvalidRequest,
               {"setPosition", "x and y must be numbers from " + std::to_string(-kMaxWindowPixels) +
                                   " to " + std::to_string(kMaxWindowPixels)}));
      return;
    }
    gtk_window_move(window, *x, *y);
  } else if (op == "startDragging" && w.popup) {
    beginPopupDrag(w);
  } else if (op == "startDragging") {
    GdkDisplay *display = gtk_widget_get_display(w.window);
    GdkSeat *seat = gdk_display_get_default_seat(display);
    int x = 0, y = 0;
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    gtk_window_begin_move_drag(window, 1, x, y, GDK_CURRENT_TIME);
  } else {
    done(fail(ErrorKind::InvalidRequest, {"unknown window operation `" + op + "`"}));
    return;
  }
  done(std::string("null"));
}

void prepareWebProcesses() { tuneWebProcessEnvironment(); }

App::App(ShellOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->pageOrigin = impl_->options.devServer ? impl_->options.devServer->origin : kAppOrigin;
  gtk_init(nullptr, nullptr);
  impl_->context = newTunedWebContext();
  webkit_web_context_register_uri_scheme(impl_->context, kScheme, serveScheme, impl_.get(),
                                         nullptr);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(impl_->context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

App::~App() {
  std::vector<GtkWidget *> open;
  for (auto &[label, w] : impl_->windows)
    open.push_back(w->window);
  impl_->windowEventHook = nullptr;
  for (GtkWidget *widget : open)
    gtk_widget_destroy(widget);
  if (impl_->context) g_object_unref(impl_->context);
}

void App::setInvokeHandler(InvokeHandler handler) { impl_->invokeHandler = std::move(handler); }
void App::setWindowEventHook(WindowEventHook hook) { impl_->windowEventHook = std::move(hook); }

int App::run(const std::function<void(App &)> &setup) {
  for (const auto &w : impl_->options.windows)
    if (w.create) createWindow(w.label);
  if (setup) setup(*this);
  gtk_main();
  return impl_->exitCode;
}

void App::Impl::post(std::function<void()> work) {
  std::lock_guard lock(queueLock);
  queue.push_back(std::move(work));
  if (!drainScheduled) {
    drainScheduled = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, &Impl::drain, this, nullptr);
  }
}

void App::post(std::function<void()> work) { impl_->post(std::move(work)); }

void App::emit(const std::string &event, const std::string &payloadJson) {
  post([impl = impl_.get(), event, payloadJson] {
    for (auto &[label, w] : impl->windows)
      impl->sendToWindow(*w, event, payloadJson);
  });
}

void App::exit(int code) {
  post([impl = impl_.get(), code] {
    impl->exitCode = code;
    if (gtk_main_level() > 0) gtk_main_quit();
  });
}

bool App::hasWindow(const std::string &label) const { return impl_->find(label) != nullptr; }

Result<void> App::createWindow(const std::string &label) {
  if (impl_->find(label)) return {};
  const config::WindowConfig *cfg = config::findWindow(impl_->options.windows, label);
  if (!cfg)
    return fail(ErrorKind::InvalidRequest, {"no window labelled \"" + label + "\" is configured"});
  auto w = std::make_unique<Window>();
  w->config = *cfg;
  // A window that never takes the focus floats above the others as a popup, out of the window
  // manager's hands: no frame of the manager's own around it takes the clicks that an empty
  // input shape lets through to the window below.
  w->popup = !cfg->focusable;
  w->window = gtk_window_new(w->popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  GtkWindow *window = GTK_WINDOW(w->window);
  gtk_window_set_title(window, cfg->title.c_str());
  gtk_window_set_default_size(window, cfg->width, cfg->height);
  gtk_window_set_decorated(window, cfg->decorations);
  gtk_window_set_resizable(window, cfg->resizable);
  gtk_window_set_deletable(window, cfg->closable);
  gtk_window_set_keep_above(window, cfg->alwaysOnTop);
  gtk_window_set_skip_taskbar_hint(window, cfg->skipTaskbar);
  gtk_window_set_skip_pager_hint(window, cfg->skipTaskbar);
  gtk_window_set_accept_focus(window, cfg->focusable);
  gtk_window_set_focus_on_map(window, cfg->focus && cfg->focusable);
  if (cfg->minWidth || cfg->minHeight) {
    GdkGeometry hints{};
    hints.min_width = cfg->minWidth.value_or(1);
    hints.min_height = cfg->minHeight.value_or(1);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (cfg->x && cfg->y) gtk_window_move(window, *cfg->x, *cfg->y);
  if (cfg->backgroundColor && !cfg->transparent) paintBackground(w->window, *cfg->backgroundColor);
  if (cfg->transparent) {
    GdkScreen *screen = gtk_widget_get_screen(w->window);
    if (GdkVisual *visual = gdk_screen_get_rgba_visual(screen))
      gtk_widget_set_visual(w->window, visual);
    gtk_widget_set_app_paintable(w->window, TRUE);
  }

  w->content = webkit_user_content_manager_new();
  WebKitUserScript *script = webkit_user_script_new(
      std::string(scriptInterfaceSource()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(w->content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(w->content, kChannel,
                                                                         nullptr);
  g_signal_connect(w->content, "script-message-with-reply-received", G_CALLBACK(onScriptMessage),
                   impl_.get());

  WebKitSettings *settings = webkit_settings_new();
  tuneSettings(settings);
#ifdef DRAVINE_DEV
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // The development server's page gets its policy from the host, not from whatever answers.
  const char *policy =
      impl_->options.devServer ? impl_->options.devContentSecurityPolicy.c_str() : nullptr;
  GtkWidget *view;
  if (impl_->firstView) {
    // Sharing the first view's web process saves most of a second process.
    view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", impl_->firstView,
                                   "user-content-manager", w->content, "settings", settings,
                                   "default-content-security-policy", policy, nullptr));
  } else {
    view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", impl_->context,
                                   "user-content-manager", w->content, "settings", settings,
                                   "default-content-security-policy", policy, nullptr));
  }
  g_object_unref(settings);
  w->view = WEBKIT_WEB_VIEW(view);
  if (!impl_->firstView) {
    impl_->firstView = w->view;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer *>(&impl_->firstView));
  }
  if (cfg->transparent) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(w->view, &clear);
  } else if (cfg->backgroundColor) {
    const config::Color &c = *cfg->backgroundColor;
    GdkRGBA colour{c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1};
    webkit_web_view_set_background_color(w->view, &colour);
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), impl_.get());
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  gtk_container_add(GTK_CONTAINER(w->window), view);

  auto *ref = new WindowRef{impl_.get(), label};
  g_signal_connect(w->window, "configure-event", G_CALLBACK(onConfigure), ref);
  g_signal_connect(w->window, "window-state-event", G_CALLBACK(onWindowState), ref);
  if (w->popup) {
    gtk_widget_add_events(w->window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_RELEASE_MASK);
    g_signal_connect(w->window, "motion-notify-event", G_CALLBACK(onPopupMotion), ref);
    g_signal_connect(w->window, "button-release-event", G_CALLBACK(onPopupRelease), ref);
    g_signal_connect(w->window, "grab-broken-event", G_CALLBACK(onPopupGrabBroken), ref);
  }
  g_signal_connect_data(
      w->window, "destroy", G_CALLBACK(onDestroy), ref,
      [](gpointer data, GClosure *) { delete static_cast<WindowRef *>(data); }, G_CONNECT_DEFAULT);

  std::string url = impl_->pageUrl(*cfg);
  webkit_web_view_load_uri(w->view, url.c_str());
  gtk_widget_show(view);
  Window *raw = w.get();
  impl_->windows[label] = std::move(w);
  gtk_widget_realize(raw->window);
  if (cfg->visible) gtk_widget_show(raw->window);
  return {};
}

std::optional<bool> App::isVisible(const std::string &label) const {
  Window *w = impl_->find(label);
  if (!w) return std::nullopt;
  return gtk_widget_get_visible(w->window) != FALSE;
}

void App::show(const std::string &label) {
  if (Window *w = impl_->find(label)) gtk_widget_show(w->window);
}

void App::hide(const std::string &label) {
  Window *w = impl_->find(label);
  if (!w) return;
  endPopupDrag(*w);
  gtk_widget_hide(w->window);
}

void App::close(const std::string &label) {
  if (Window *w = impl_->find(label)) gtk_widget_destroy(w->window);
}

void App::setIgnoreMouse(const std::string &label, bool ignore) {
  Window *w = impl_->find(label);
  if (!w) return;
  GdkWindow *gdk = gtk_widget_get_window(w->window);
  if (!gdk) return;
  if (ignore) {
    cairo_region_t *empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdk, empty, 0, 0);
    cairo_region_destroy(empty);
  } else {
    gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
  }
}

} // namespace dravine::shell
