// The shell's GTK platform: GTK windows with WebKitGTK views. Everything the two platforms share
// is in shell_core.cpp; this file only turns its hooks into GTK and WebKit calls.
#include "shell/shell.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sys/mman.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "shell/shell_core.h"
#include "shell/web_tuning.h"

namespace dravine::shell {

namespace {
constexpr const char *kChannel = "dravine";

const char *orEmpty(const char *text) { return text ? text : ""; }

// A popup window is moved by the shell itself: no window manager sees it.
struct PopupDrag {
  GdkSeat *seat = nullptr;
  int pointerX = 0, pointerY = 0; // where the pointer was when the drag began
  int windowX = 0, windowY = 0;
};

struct GtkShellWindow final : ShellCore::Window {
  GtkWidget *window = nullptr;
  WebKitWebView *view = nullptr;
  WebKitUserContentManager *content = nullptr;
  bool popup = false;
  std::optional<PopupDrag> drag;
  ~GtkShellWindow() override {
    if (content) g_object_unref(content);
  }
};

struct GtkShell final : ShellCore {
  explicit GtkShell(ShellOptions options);
  ~GtkShell() override;

  WebKitWebContext *context = nullptr;
  WebKitWebView *firstView = nullptr;

  GtkShellWindow *findGtk(const std::string &label) const { return findAs<GtkShellWindow>(label); }
  // A response from the development server that lacks its token is refused; the window
  // shows the built-in page instead.
  bool refuseUnknownDevPage(WebKitWebView *view, WebKitResponsePolicyDecision *decision);

  void wake() override;
  void quitLoop() override {
    if (gtk_main_level() > 0) gtk_main_quit();
  }
  Result<void> makeWindow(const config::WindowConfig &config) override;
  std::string pageUri(Window &w) override { return orEmpty(webkit_web_view_get_uri(gtk(w).view)); }
  void runScript(Window &w, const std::string &script) override {
    webkit_web_view_evaluate_javascript(gtk(w).view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
  bool visible(Window &w) override { return gtk_widget_get_visible(gtk(w).window) != FALSE; }
  void show(Window &w) override { gtk_widget_show(gtk(w).window); }
  void hide(Window &w) override;
  void destroy(Window &w) override { gtk_widget_destroy(gtk(w).window); }
  void requestClose(Window &w) override { gtk_window_close(GTK_WINDOW(gtk(w).window)); }
  void ignoreMouse(Window &w, bool ignore) override;
  void minimize(Window &w) override { gtk_window_iconify(GTK_WINDOW(gtk(w).window)); }
  void setMaximized(Window &w, bool maximized) override {
    if (maximized)
      gtk_window_maximize(GTK_WINDOW(gtk(w).window));
    else
      gtk_window_unmaximize(GTK_WINDOW(gtk(w).window));
  }
  double scaleFactor(Window &w) override { return gtk_widget_get_scale_factor(gtk(w).window); }
  void resize(Window &w, int width, int height) override;
  void move(Window &w, int x, int y) override { gtk_window_move(GTK_WINDOW(gtk(w).window), x, y); }
  void startDragging(Window &w) override;

  static GtkShellWindow &gtk(Window &w) { return static_cast<GtkShellWindow &>(w); }
};

// Holds a page's reply channel until the answer is ready; the core answers once.
struct PendingReply {
  WebKitScriptMessageReply *reply;
  JSCContext *context;
  PendingReply(WebKitScriptMessageReply *r, JSCContext *c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void answer(const Result<std::string> &json) {
    if (json) {
      JSCValue *value = jsc_value_new_string(context, json->c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, json.error().text().c_str());
    }
  }
};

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

GInputStream *streamOf(const Resource *resource) {
  if (!resource) return g_memory_input_stream_new();
  GBytes *bytes = g_bytes_new_with_free_func(resource->begin, resource->end - resource->begin,
                                             releaseServedPages, const_cast<Resource *>(resource));
  GInputStream *stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

void serveScheme(WebKitURISchemeRequest *request, gpointer data) {
  auto *shell = static_cast<GtkShell *>(data);
  const AppResponse answer =
      appResponse(shell->options().resources, shell->options().contentSecurityPolicy,
                  orEmpty(webkit_uri_scheme_request_get_path(request)));
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto &[name, value] : answer.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  GInputStream *stream = streamOf(answer.resource);
  const gint64 size = answer.resource ? answer.resource->end - answer.resource->begin : 0;
  WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_content_type(response, answer.contentType.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers
  if (answer.status != 200)
    webkit_uri_scheme_response_set_status(response, answer.status,
                                          std::string(answer.reason).c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean onDecidePolicy(WebKitWebView *view, WebKitPolicyDecision *decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  auto *shell = static_cast<GtkShell *>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return shell->refuseUnknownDevPage(view, WEBKIT_RESPONSE_POLICY_DECISION(decision));
  WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest *request = webkit_navigation_action_get_request(action);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      shell->allowedUri(orEmpty(webkit_uri_request_get_uri(request))))
    return FALSE;
  webkit_policy_decision_ignore(decision); // no leaving the app, no new windows
  return TRUE;
}

gboolean onScriptMessage(WebKitUserContentManager *content, JSCValue *value,
                         WebKitScriptMessageReply *reply, gpointer data) {
  auto *shell = static_cast<GtkShell *>(data);
  GtkShellWindow *w =
      shell->findWhere<GtkShellWindow>([&](GtkShellWindow &w) { return w.content == content; });
  if (!w) {
    webkit_script_message_reply_return_error_message(reply, "unknown window");
    return TRUE;
  }
  std::optional<std::string> text;
  if (jsc_value_is_string(value)) {
    char *raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  shell->receive(*w, text, [pending](const Result<std::string> &json) { pending->answer(json); });
  return TRUE;
}

gboolean onContextMenu(WebKitWebView *, WebKitContextMenu *, GdkEvent *, WebKitHitTestResult *,
                       gpointer) {
  return TRUE; // the page has no browser menu
}

struct WindowRef {
  GtkShell *shell;
  std::string label;
  GtkShellWindow *find() const { return shell->findGtk(label); }
};

// Sizes and positions reach the page in physical pixels, as the page converts them.
gboolean onConfigure(GtkWidget *widget, GdkEventConfigure *, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  GtkShellWindow *w = ref->find();
  if (!w) return FALSE;
  Geometry now = w->geometry;
  gtk_window_get_size(GTK_WINDOW(widget), &now.width, &now.height);
  gtk_window_get_position(GTK_WINDOW(widget), &now.x, &now.y);
  const int scale = gtk_widget_get_scale_factor(widget);
  now.width *= scale, now.height *= scale, now.x *= scale, now.y *= scale;
  ref->shell->geometryChanged(*w, now);
  return FALSE;
}

gboolean onWindowState(GtkWidget *, GdkEventWindowState *event, gpointer data) {
  auto *ref = static_cast<WindowRef *>(data);
  GtkShellWindow *w = ref->find();
  if (!w) return FALSE;
  Geometry now = w->geometry;
  now.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  ref->shell->geometryChanged(*w, now);
  return FALSE;
}

gboolean onPopupMotion(GtkWidget *widget, GdkEventMotion *event, gpointer data) {
  GtkShellWindow *w = static_cast<WindowRef *>(data)->find();
  if (!w || !w->drag) return FALSE;
  gtk_window_move(GTK_WINDOW(widget),
                  w->drag->windowX + static_cast<int>(event->x_root) - w->drag->pointerX,
                  w->drag->windowY + static_cast<int>(event->y_root) - w->drag->pointerY);
  return TRUE;
}

void endPopupDrag(GtkShellWindow &w) {
  if (!w.drag) return;
  gdk_seat_ungrab(w.drag->seat);
  w.drag.reset();
}

gboolean onPopupRelease(GtkWidget *, GdkEventButton *event, gpointer data) {
  GtkShellWindow *w = static_cast<WindowRef *>(data)->find();
  if (!w || !w->drag || event->button != 1) return FALSE;
  endPopupDrag(*w);
  return TRUE;
}

gboolean onPopupGrabBroken(GtkWidget *, GdkEvent *, gpointer data) {
  if (GtkShellWindow *w = static_cast<WindowRef *>(data)->find()) w->drag.reset();
  return FALSE;
}

// Follows the pointer while the first button stays down.
void beginPopupDrag(GtkShellWindow &w) {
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
  ref->shell->forget(ref->label);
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

gboolean drainPosted(gpointer data) {
  static_cast<GtkShell *>(data)->drain();
  return G_SOURCE_REMOVE;
}

} // namespace

GtkShell::GtkShell(ShellOptions options) : ShellCore(std::move(options)) {
  gtk_init(nullptr, nullptr);
  context = newTunedWebContext();
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serveScheme, this, nullptr);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

GtkShell::~GtkShell() {
  destroyAll();
  if (context) g_object_unref(context);
}

void GtkShell::wake() { g_idle_add_full(G_PRIORITY_DEFAULT, drainPosted, this, nullptr); }

bool GtkShell::refuseUnknownDevPage(WebKitWebView *view, WebKitResponsePolicyDecision *decision) {
  WebKitURIResponse *response = webkit_response_policy_decision_get_response(decision);
  if (!fromDevServer(orEmpty(webkit_uri_response_get_uri(response)))) return FALSE;
  SoupMessageHeaders *headers = webkit_uri_response_get_http_headers(response);
  const char *token =
      headers ? soup_message_headers_get_one(headers, config::kDevTokenHeader) : nullptr;
  if (acceptsDevPage(token ? std::optional<std::string_view>(token) : std::nullopt)) return FALSE;
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  if (webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
    GtkShellWindow *w =
        findWhere<GtkShellWindow>([&](GtkShellWindow &w) { return w.view == view; });
    // Not from inside the decision: the view is still busy with the refused load.
    if (w)
      post([this, label = w->config.label] {
        if (GtkShellWindow *w = findGtk(label))
          webkit_web_view_load_uri(w->view, builtInPageUrl(w->config).c_str());
      });
  }
  return TRUE;
}

void GtkShell::hide(Window &w) {
  endPopupDrag(gtk(w));
  gtk_widget_hide(gtk(w).window);
}

void GtkShell::ignoreMouse(Window &w, bool ignore) {
  GdkWindow *gdk = gtk_widget_get_window(gtk(w).window);
  if (!gdk) return;
  if (ignore) {
    cairo_region_t *empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdk, empty, 0, 0);
    cairo_region_destroy(empty);
  } else {
    gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
  }
}

void GtkShell::resize(Window &w, int width, int height) {
  GtkWindow *window = GTK_WINDOW(gtk(w).window);
  // GTK holds a window that is not resizable at its default size, whatever it is asked.
  if (!w.config.resizable) gtk_window_set_default_size(window, width, height);
  gtk_window_resize(window, width, height);
}

void GtkShell::startDragging(Window &w) {
  GtkShellWindow &g = gtk(w);
  if (g.popup) return beginPopupDrag(g);
  GdkSeat *seat = gdk_display_get_default_seat(gtk_widget_get_display(g.window));
  int x = 0, y = 0;
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(g.window), 1, x, y, GDK_CURRENT_TIME);
}

Result<void> GtkShell::makeWindow(const config::WindowConfig &cfg) {
  auto made = std::make_unique<GtkShellWindow>();
  made->config = cfg;
  // A window that never takes the focus floats above the others as a popup, out of the window
  // manager's hands: no frame of the manager's own around it takes the clicks that an empty
  // input shape lets through to the window below.
  made->popup = !cfg.focusable;
  made->window = gtk_window_new(made->popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  GtkWindow *window = GTK_WINDOW(made->window);
  gtk_window_set_title(window, cfg.title.c_str());
  gtk_window_set_default_size(window, cfg.width, cfg.height);
  gtk_window_set_decorated(window, cfg.decorations);
  gtk_window_set_resizable(window, cfg.resizable);
  gtk_window_set_deletable(window, cfg.closable);
  gtk_window_set_keep_above(window, cfg.alwaysOnTop);
  gtk_window_set_skip_taskbar_hint(window, cfg.skipTaskbar);
  gtk_window_set_skip_pager_hint(window, cfg.skipTaskbar);
  gtk_window_set_accept_focus(window, cfg.focusable);
  gtk_window_set_focus_on_map(window, cfg.focus && cfg.focusable);
  if (cfg.minWidth || cfg.minHeight) {
    GdkGeometry hints{};
    hints.min_width = cfg.minWidth.value_or(1);
    hints.min_height = cfg.minHeight.value_or(1);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (cfg.x && cfg.y) gtk_window_move(window, *cfg.x, *cfg.y);
  if (cfg.backgroundColor && !cfg.transparent) paintBackground(made->window, *cfg.backgroundColor);
  if (cfg.transparent) {
    GdkScreen *screen = gtk_widget_get_screen(made->window);
    if (GdkVisual *visual = gdk_screen_get_rgba_visual(screen))
      gtk_widget_set_visual(made->window, visual);
    gtk_widget_set_app_paintable(made->window, TRUE);
  }

  made->content = webkit_user_content_manager_new();
  WebKitUserScript *script = webkit_user_script_new(
      std::string(scriptInterfaceSource()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(made->content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(made->content, kChannel,
                                                                         nullptr);
  g_signal_connect(made->content, "script-message-with-reply-received", G_CALLBACK(onScriptMessage),
                   this);

  WebKitSettings *settings = webkit_settings_new();
  tuneSettings(settings);
#ifdef DRAVINE_DEV
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // The development server's page gets its policy from the host, not from whatever answers.
  const char *policy = options().devServer ? options().devContentSecurityPolicy.c_str() : nullptr;
  GtkWidget *view;
  if (firstView) {
    // Sharing the first view's web process saves most of a second process.
    view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", firstView,
                                   "user-content-manager", made->content, "settings", settings,
                                   "default-content-security-policy", policy, nullptr));
  } else {
    view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                   "user-content-manager", made->content, "settings", settings,
                                   "default-content-security-policy", policy, nullptr));
  }
  g_object_unref(settings);
  made->view = WEBKIT_WEB_VIEW(view);
  if (!firstView) {
    firstView = made->view;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer *>(&firstView));
  }
  if (cfg.transparent) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(made->view, &clear);
  } else if (cfg.backgroundColor) {
    const config::Color &c = *cfg.backgroundColor;
    GdkRGBA colour{c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1};
    webkit_web_view_set_background_color(made->view, &colour);
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  gtk_container_add(GTK_CONTAINER(made->window), view);

  auto *ref = new WindowRef{this, cfg.label};
  g_signal_connect(made->window, "configure-event", G_CALLBACK(onConfigure), ref);
  g_signal_connect(made->window, "window-state-event", G_CALLBACK(onWindowState), ref);
  if (made->popup) {
    gtk_widget_add_events(made->window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_RELEASE_MASK);
    g_signal_connect(made->window, "motion-notify-event", G_CALLBACK(onPopupMotion), ref);
    g_signal_connect(made->window, "button-release-event", G_CALLBACK(onPopupRelease), ref);
    g_signal_connect(made->window, "grab-broken-event", G_CALLBACK(onPopupGrabBroken), ref);
  }
  g_signal_connect_data(
      made->window, "destroy", G_CALLBACK(onDestroy), ref,
      [](gpointer data, GClosure *) { delete static_cast<WindowRef *>(data); }, G_CONNECT_DEFAULT);

  webkit_web_view_load_uri(made->view, pageUrl(cfg).c_str());
  gtk_widget_show(view);
  auto &w = static_cast<GtkShellWindow &>(adopt(std::move(made)));
  gtk_widget_realize(w.window);
  if (cfg.visible) gtk_widget_show(w.window);
  return {};
}

void prepareWebProcesses() { tuneWebProcessEnvironment(); }

App::App(ShellOptions options) : core_(std::make_unique<GtkShell>(std::move(options))) {}

int App::run(const std::function<void(App &)> &setup) {
  for (const auto &w : core_->options().windows)
    if (w.create) createWindow(w.label);
  if (setup) setup(*this);
  gtk_main();
  return core_->exitCode();
}

} // namespace dravine::shell
