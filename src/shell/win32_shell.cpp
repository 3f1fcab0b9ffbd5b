// The window shell on Windows: Win32 windows with WebView2 views, the app:// scheme served from
// the resources compiled in, and the same script interface as the GTK shell. WebView2Loader.dll
// (beside the program) is loaded at run time; without it or without the WebView2 runtime the
// program says so in a message box and ends with kNoWebViewExitCode.
#include <windows.h>
// After windows.h, which they stand on.
#include <shlwapi.h>
#include <windowsx.h>

#include <WebView2.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "common/json.h"
#include "common/log.h"
#include "common/win32_text.h"
#include "shell/shell.h"
#include "shell/window_numbers.h"

namespace dravine::shell {

namespace {

using win32::narrow;
using win32::widen;

constexpr const wchar_t *kWindowClass = L"DravineWindow";
constexpr const char *kAppOrigin = "app://localhost";
constexpr UINT kDrainMessage = WM_APP + 1;
constexpr UINT kExitMessage = WM_APP + 2;
// The runtime the SDK of tools/windows/fetch-webview2.sh was made for: older ones are refused.
constexpr const wchar_t *kTargetBrowserVersion = L"131.0.2903.40";

// A COM object around a function, for WebView2's completion and event handlers.
template <class Interface, const IID &kIid, class... Args> class Handler final : public Interface {
public:
  explicit Handler(std::function<HRESULT(Args...)> call) : call_(std::move(call)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIid)) {
      *out = static_cast<Interface *>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return call_(args...); }

private:
  std::atomic<ULONG> references_{1};
  std::function<HRESULT(Args...)> call_;
};

template <class T> struct Com {
  T *p = nullptr;
  Com() = default;
  Com(const Com &) = delete;
  Com &operator=(const Com &) = delete;
  ~Com() { reset(); }
  void reset() {
    if (p) p->Release();
    p = nullptr;
  }
  T **put() {
    reset();
    return &p;
  }
  T *operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

std::wstring takeString(LPWSTR text) {
  std::wstring out = text ? text : L"";
  CoTaskMemFree(text);
  return out;
}

bool isUnder(std::string_view uri, std::string_view origin) {
  return uri.size() > origin.size() && uri.substr(0, origin.size()) == origin &&
         uri[origin.size()] == '/';
}

// The app scheme, registered with the environment so pages load from it as from a secure origin.
class SchemeRegistration final : public ICoreWebView2CustomSchemeRegistration {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (IsEqualIID(iid, IID_IUnknown) ||
        IsEqualIID(iid, IID_ICoreWebView2CustomSchemeRegistration)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR *name) override { return copy(L"app", name); }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL *value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32 *count, LPWSTR **origins) override {
    *count = 0;
    *origins = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR *) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL *value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return S_OK; }

  static HRESULT copy(const wchar_t *text, LPWSTR *out) {
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*out) return E_OUTOFMEMORY;
    memcpy(*out, text, bytes);
    return S_OK;
  }

private:
  std::atomic<ULONG> references_{1};
};

// The environment's options: defaults, and the app scheme.
class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions,
                                 public ICoreWebView2EnvironmentOptions4 {
public:
  EnvironmentOptions() : scheme_(new SchemeRegistration) {}
  ~EnvironmentOptions() { scheme_->Release(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions))
      *out = static_cast<ICoreWebView2EnvironmentOptions *>(this);
    else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions4))
      *out = static_cast<ICoreWebView2EnvironmentOptions4 *>(this);
    else
      return *out = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR *value) override {
    return SchemeRegistration::copy(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR *value) override {
    return SchemeRegistration::copy(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR *value) override {
    return SchemeRegistration::copy(kTargetBrowserVersion, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL *value) override {
    *value = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
      UINT32 *count, ICoreWebView2CustomSchemeRegistration ***schemes) override {
    *schemes = static_cast<ICoreWebView2CustomSchemeRegistration **>(
        CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration *)));
    if (!*schemes) return E_OUTOFMEMORY;
    scheme_->AddRef();
    (*schemes)[0] = scheme_;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration **) override {
    return S_OK;
  }

private:
  std::atomic<ULONG> references_{1};
  SchemeRegistration *scheme_;
};

using CreateEnvironment =
    HRESULT(STDAPICALLTYPE *)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions *,
                              ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler *);
using BrowserVersion = HRESULT(STDAPICALLTYPE *)(PCWSTR, LPWSTR *);

struct Loader {
  CreateEnvironment createEnvironment = nullptr;
  std::wstring problem; // empty when WebView2 can be used
};

// The loader beside the program, never one found elsewhere on the search path.
Loader loadWebView2() {
  Loader loader;
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self, length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  HMODULE module = LoadLibraryExW((folder + L"WebView2Loader.dll").c_str(), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
  auto version = module ? reinterpret_cast<BrowserVersion>(reinterpret_cast<void *>(GetProcAddress(
                              module, "GetAvailableCoreWebView2BrowserVersionString")))
                        : nullptr;
  loader.createEnvironment =
      module ? reinterpret_cast<CreateEnvironment>(reinterpret_cast<void *>(
                   GetProcAddress(module, "CreateCoreWebView2EnvironmentWithOptions")))
             : nullptr;
  if (!version || !loader.createEnvironment) {
    loader.problem = L"Dravine cannot show its windows: WebView2Loader.dll is missing beside "
                     L"Dravine.exe. Please install Dravine again.";
    return loader;
  }
  LPWSTR found = nullptr;
  if (FAILED(version(nullptr, &found)) || !found)
    loader.problem = L"Dravine needs the Microsoft Edge WebView2 Runtime, which is not installed "
                     L"on this computer. Install it from Microsoft (\"WebView2 Runtime\"), then "
                     L"start Dravine again.";
  CoTaskMemFree(found);
  return loader;
}

double scaleOf(HWND window) { return GetDpiForWindow(window) / 96.0; }

} // namespace

struct Window {
  config::WindowConfig config;
  HWND hwnd = nullptr;
  Com<ICoreWebView2Controller> controller;
  Com<ICoreWebView2> view;
  bool maximized = false;
  int width = 0, height = 0, x = 0, y = 0;
};

struct App::Impl {
  ShellOptions options;
  InvokeHandler invokeHandler;
  WindowEventHook windowEventHook;
  Loader loader;
  Com<ICoreWebView2Environment> environment;
  std::map<std::string, std::unique_ptr<Window>> windows;
  DWORD uiThread = 0;
  HWND messageWindow = nullptr; // receives the posted work
  int exitCode = 0;

  std::mutex queueLock;
  std::deque<std::function<void()>> queue;

  Window *find(const std::string &label) const {
    auto it = windows.find(label);
    return it == windows.end() ? nullptr : it->second.get();
  }
  Window *findByHwnd(HWND hwnd) const {
    for (const auto &[label, w] : windows)
      if (w->hwnd == hwnd) return w.get();
    return nullptr;
  }
  void post(std::function<void()> work) {
    {
      std::lock_guard lock(queueLock);
      queue.push_back(std::move(work));
    }
    PostMessageW(messageWindow, kDrainMessage, 0, 0);
  }
  void drain() {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(queueLock);
      work.swap(queue);
    }
    for (auto &item : work)
      item();
  }
  std::string pageUrl(const config::WindowConfig &w) const {
    return std::string(kAppOrigin) + "/" + w.page;
  }
  bool allowedUri(const std::string &uri) const { return isUnder(uri, kAppOrigin); }
  std::string currentUri(Window &w) const {
    if (!w.view) return {};
    LPWSTR uri = nullptr;
    w.view->get_Source(&uri);
    return narrow(takeString(uri));
  }
  void sendToWindow(Window &w, const std::string &event, const std::string &payloadJson) {
    if (!w.view || !allowedUri(currentUri(w))) return;
    const std::string script = "window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__(" +
                               dumpJson(Json(event)) + "," + payloadJson + ");";
    w.view->ExecuteScript(widen(script).c_str(), nullptr);
  }
  void reply(const std::string &label, const Json &id, const Result<std::string> &json) {
    Window *w = find(label);
    if (!w || !w->view) return;
    Json message{{"reply", id}, {"ok", json.has_value()}};
    if (json)
      message["value"] = *json;
    else
      message["error"] = json.error().text();
    w->view->PostWebMessageAsJson(widen(dumpJson(message)).c_str());
  }
  void handleMessage(Window &w, const std::string &jsonText);
  void handleWindowOp(Window &w, const Json &message, const Reply &done);
  void attachView(Window &w);
  void resizeView(Window &w) {
    if (!w.controller) return;
    RECT bounds{};
    GetClientRect(w.hwnd, &bounds);
    w.controller->put_Bounds(bounds);
  }
  void reportGeometry(Window &w) {
    RECT r{};
    if (!GetWindowRect(w.hwnd, &r)) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    const bool maximized = IsZoomed(w.hwnd);
    if (width != w.width || height != w.height || maximized != w.maximized) {
      w.width = width, w.height = height, w.maximized = maximized;
      sendToWindow(w, "window://resized", dumpJson(Json{{"width", width}, {"height", height}}));
    }
    if (r.left != w.x || r.top != w.y) {
      w.x = r.left, w.y = r.top;
      sendToWindow(w, "window://moved", dumpJson(Json{{"x", w.x}, {"y", w.y}}));
    }
  }
  void destroyed(HWND hwnd) {
    for (auto it = windows.begin(); it != windows.end(); ++it) {
      if (it->second->hwnd != hwnd) continue;
      const std::string label = it->first;
      if (it->second->controller) it->second->controller->Close();
      windows.erase(it);
      if (windowEventHook) windowEventHook(label, WindowEvent::Destroyed);
      return;
    }
  }
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};

LRESULT CALLBACK App::Impl::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto *impl = reinterpret_cast<App::Impl *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (!impl) return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
  case kDrainMessage:
    impl->drain();
    return 0;
  case kExitMessage:
    PostQuitMessage(static_cast<int>(wparam));
    return 0;
  case WM_SIZE:
  case WM_MOVE:
    if (Window *w = impl->findByHwnd(hwnd)) {
      impl->resizeView(*w);
      impl->reportGeometry(*w);
    }
    break;
  case WM_GETMINMAXINFO:
    if (Window *w = impl->findByHwnd(hwnd); w && (w->config.minWidth || w->config.minHeight)) {
      auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
      const double scale = scaleOf(hwnd);
      limits->ptMinTrackSize.x = static_cast<LONG>(w->config.minWidth.value_or(1) * scale);
      limits->ptMinTrackSize.y = static_cast<LONG>(w->config.minHeight.value_or(1) * scale);
    }
    break;
  case WM_DESTROY:
    impl->destroyed(hwnd);
    break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void App::Impl::handleMessage(Window &w, const std::string &jsonText) {
  Json envelope = parseJson(jsonText).value_or(Json());
  if (!envelope.is_object() || !envelope.contains("id") || !envelope["id"].is_number_integer())
    return; // nothing to answer to
  const Json id = envelope["id"];
  const std::string label = w.config.label;
  Reply done = [this, label, id,
                answered = std::make_shared<bool>(false)](const Result<std::string> &json) {
    if (std::exchange(*answered, true)) return;
    reply(label, id, json);
  };
  if (!allowedUri(currentUri(w))) {
    done(fail(ErrorKind::Refused, {"commands are accepted only from the application's own pages"}));
    return;
  }
  Json message = envelope.contains("text") && envelope["text"].is_string()
                     ? parseJson(envelope["text"].get<std::string>()).value_or(Json())
                     : Json();
  if (!message.is_object() || !message.contains("kind") || !message["kind"].is_string()) {
    done(fail(ErrorKind::InvalidRequest, {"malformed message"}));
    return;
  }
  routeMessage(
      message, label, [this, &w](const Json &m, const Reply &r) { handleWindowOp(w, m, r); },
      invokeHandler, done);
}

void App::Impl::handleWindowOp(Window &w, const Json &message, const Reply &done) {
  const std::string op = message.value("op", "");
  const double scale = scaleOf(w.hwnd);
  if (op == "minimize") {
    ShowWindow(w.hwnd, SW_MINIMIZE);
  } else if (op == "toggleMaximize") {
    if (w.config.resizable && w.config.maximizable)
      ShowWindow(w.hwnd, IsZoomed(w.hwnd) ? SW_RESTORE : SW_MAXIMIZE);
  } else if (op == "close") {
    done(std::string("null"));
    DestroyWindow(w.hwnd); // destroys this object
    return;
  } else if (op == "isMaximized") {
    done(std::string(IsZoomed(w.hwnd) ? "true" : "false"));
    return;
  } else if (op == "scaleFactor") {
    done(dumpJson(Json(scale)));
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
    SetWindowPos(w.hwnd, nullptr, 0, 0, static_cast<int>(*width * scale),
                 static_cast<int>(*height * scale), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    SetWindowPos(w.hwnd, nullptr, static_cast<int>(*x * scale), static_cast<int>(*y * scale), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (op == "startDragging") {
    // The system moves the window while the button stays down, as a drag of its caption.
    ReleaseCapture();
    PostMessageW(w.hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  } else {
    done(fail(ErrorKind::InvalidRequest, {"unknown window operation `" + op + "`"}));
    return;
  }
  done(std::string("null"));
}

void App::Impl::attachView(Window &w) {
  if (!environment) return;
  const std::string label = w.config.label;
  using ControllerDone = Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                 IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                 HRESULT, ICoreWebView2Controller *>;
  environment->CreateCoreWebView2Controller(
      w.hwnd, new ControllerDone([this, label](HRESULT result, ICoreWebView2Controller *made) {
        Window *w = find(label);
        if (!w || FAILED(result) || !made) {
          if (w) hostLog(LogArea::Shell, "no web view for window " + label);
          return S_OK;
        }
        made->AddRef();
        *w->controller.put() = made;
        made->get_CoreWebView2(w->view.put());
        if (!w->view) return S_OK;
        Com<ICoreWebView2Settings> settings;
        w->view->get_Settings(settings.put());
        if (settings) {
          settings->put_AreDefaultContextMenusEnabled(FALSE);
          settings->put_IsStatusBarEnabled(FALSE);
          settings->put_IsZoomControlEnabled(FALSE);
#ifndef DRAVINE_DEV
          settings->put_AreDevToolsEnabled(FALSE);
#endif
        }
        // The page's colour (or none) before its first frame, instead of WebView2's white.
        if (w->config.transparent || w->config.backgroundColor) {
          Com<ICoreWebView2Controller2> controller2;
          made->QueryInterface(IID_ICoreWebView2Controller2,
                               reinterpret_cast<void **>(controller2.put()));
          const config::Color c = w->config.backgroundColor.value_or(config::Color{});
          const COREWEBVIEW2_COLOR colour{static_cast<BYTE>(w->config.transparent ? 0 : 255), c.red,
                                          c.green, c.blue};
          if (controller2) controller2->put_DefaultBackgroundColor(colour);
        }
        w->view->AddScriptToExecuteOnDocumentCreated(
            widen(std::string(scriptInterfaceSource())).c_str(), nullptr);

        using ResourceRequested =
            Handler<ICoreWebView2WebResourceRequestedEventHandler,
                    IID_ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2 *,
                    ICoreWebView2WebResourceRequestedEventArgs *>;
        w->view->AddWebResourceRequestedFilter(L"app://*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        EventRegistrationToken token{};
        w->view->add_WebResourceRequested(
            new ResourceRequested([this](ICoreWebView2 *,
                                         ICoreWebView2WebResourceRequestedEventArgs *args) {
              Com<ICoreWebView2WebResourceRequest> request;
              args->get_Request(request.put());
              LPWSTR rawUri = nullptr;
              request->get_Uri(&rawUri);
              const std::string uri = narrow(takeString(rawUri));
              if (!isUnder(uri, kAppOrigin)) return S_OK;
              std::string path = uri.substr(std::string_view(kAppOrigin).size());
              path = path.substr(0, path.find_first_of("?#"));
              if (path.empty() || path == "/") path = "/index.html";
              const Resource *resource = findResource(options.resources, path);
              Com<IStream> body;
              if (resource)
                *body.put() = SHCreateMemStream(resource->begin,
                                                static_cast<UINT>(resource->end - resource->begin));
              const std::string headers =
                  "Content-Security-Policy: " + options.contentSecurityPolicy +
                  "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\n"
                  "Content-Type: " +
                  std::string(resource ? mimeTypeFor(path) : "text/plain");
              Com<ICoreWebView2WebResourceResponse> response;
              environment->CreateWebResourceResponse(body.p, resource ? 200 : 404,
                                                     resource ? L"OK" : L"Not Found",
                                                     widen(headers).c_str(), response.put());
              args->put_Response(response.p);
              return S_OK;
            }),
            &token);

        using Navigation = Handler<ICoreWebView2NavigationStartingEventHandler,
                                   IID_ICoreWebView2NavigationStartingEventHandler, ICoreWebView2 *,
                                   ICoreWebView2NavigationStartingEventArgs *>;
        w->view->add_NavigationStarting(
            new Navigation([this](ICoreWebView2 *, ICoreWebView2NavigationStartingEventArgs *args) {
              LPWSTR uri = nullptr;
              args->get_Uri(&uri);
              if (!allowedUri(narrow(takeString(uri)))) args->put_Cancel(TRUE); // no leaving
              return S_OK;
            }),
            &token);
        using NewWindow = Handler<ICoreWebView2NewWindowRequestedEventHandler,
                                  IID_ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2 *,
                                  ICoreWebView2NewWindowRequestedEventArgs *>;
        w->view->add_NewWindowRequested(
            new NewWindow([](ICoreWebView2 *, ICoreWebView2NewWindowRequestedEventArgs *args) {
              args->put_Handled(TRUE); // no new windows
              return S_OK;
            }),
            &token);
        using Message = Handler<ICoreWebView2WebMessageReceivedEventHandler,
                                IID_ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2 *,
                                ICoreWebView2WebMessageReceivedEventArgs *>;
        w->view->add_WebMessageReceived(
            new Message(
                [this, label](ICoreWebView2 *, ICoreWebView2WebMessageReceivedEventArgs *args) {
                  LPWSTR json = nullptr;
                  args->get_WebMessageAsJson(&json);
                  const std::string text = narrow(takeString(json));
                  if (Window *w = find(label)) handleMessage(*w, text);
                  return S_OK;
                }),
            &token);
        resizeView(*w);
        w->controller->put_IsVisible(TRUE);
        w->view->Navigate(widen(pageUrl(w->config)).c_str());
        return S_OK;
      }));
}

// WebView2's processes take their settings from the runtime, not from ours.
void prepareWebProcesses() {}

App::App(ShellOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->uiThread = GetCurrentThreadId();
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &Impl::windowProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.lpszClassName = kWindowClass;
  RegisterClassExW(&type);
  impl_->messageWindow = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         type.hInstance, impl_.get());
}

App::~App() {
  impl_->windowEventHook = nullptr;
  std::vector<HWND> open;
  for (auto &[label, w] : impl_->windows)
    open.push_back(w->hwnd);
  for (HWND hwnd : open)
    DestroyWindow(hwnd);
  impl_->environment.reset();
  if (impl_->messageWindow) DestroyWindow(impl_->messageWindow);
  CoUninitialize();
}

void App::setInvokeHandler(InvokeHandler handler) { impl_->invokeHandler = std::move(handler); }
void App::setWindowEventHook(WindowEventHook hook) { impl_->windowEventHook = std::move(hook); }

int App::run(const std::function<void(App &)> &setup) {
  impl_->loader = loadWebView2();
  if (!impl_->loader.problem.empty()) {
    hostLog(LogArea::Shell, narrow(impl_->loader.problem));
    MessageBoxW(nullptr, impl_->loader.problem.c_str(), L"Dravine", MB_OK | MB_ICONERROR);
    return kNoWebViewExitCode;
  }
  for (const auto &w : impl_->options.windows)
    if (w.create) createWindow(w.label);
  // The views follow once the environment is there; the windows show at once.
  wchar_t local[MAX_PATH] = L"";
  std::wstring dataFolder;
  if (GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH))
    dataFolder = std::wstring(local) + L"\\Dravine\\WebView2";
  using EnvironmentDone = Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                  IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                  HRESULT, ICoreWebView2Environment *>;
  auto *options = new EnvironmentOptions;
  const HRESULT started = impl_->loader.createEnvironment(
      nullptr, dataFolder.empty() ? nullptr : dataFolder.c_str(), options,
      new EnvironmentDone([impl = impl_.get()](HRESULT result, ICoreWebView2Environment *made) {
        if (FAILED(result) || !made) {
          hostLog(LogArea::Shell, "the WebView2 environment did not start");
          PostMessageW(impl->messageWindow, kExitMessage, kNoWebViewExitCode, 0);
          return S_OK;
        }
        made->AddRef();
        *impl->environment.put() = made;
        for (auto &[label, w] : impl->windows)
          impl->attachView(*w);
        return S_OK;
      }));
  options->Release();
  if (FAILED(started)) {
    MessageBoxW(nullptr, L"Dravine could not start the Microsoft Edge WebView2 Runtime.",
                L"Dravine", MB_OK | MB_ICONERROR);
    return kNoWebViewExitCode;
  }
  if (setup) setup(*this);
  MSG message;
  int code = 0;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (message.message == WM_QUIT) code = static_cast<int>(message.wParam);
  return code != 0 ? code : impl_->exitCode;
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
    PostQuitMessage(0);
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
  DWORD style = cfg->decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU;
  if (!cfg->resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME);
  if (!cfg->maximizable || !cfg->resizable) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  if (cfg->minimizable) style |= WS_MINIMIZEBOX;
  if (cfg->resizable && !cfg->decorations) style |= WS_THICKFRAME;
  DWORD extended = 0;
  if (cfg->alwaysOnTop) extended |= WS_EX_TOPMOST;
  if (cfg->skipTaskbar) extended |= WS_EX_TOOLWINDOW;
  if (!cfg->focusable) extended |= WS_EX_NOACTIVATE;
  if (cfg->transparent) extended |= WS_EX_LAYERED;
  const double scale = GetDpiForSystem() / 96.0;
  HWND hwnd =
      CreateWindowExW(extended, kWindowClass, widen(cfg->title).c_str(), style,
                      cfg->x ? static_cast<int>(*cfg->x * scale) : CW_USEDEFAULT,
                      cfg->y ? static_cast<int>(*cfg->y * scale) : CW_USEDEFAULT,
                      static_cast<int>(cfg->width * scale), static_cast<int>(cfg->height * scale),
                      nullptr, nullptr, GetModuleHandleW(nullptr), impl_.get());
  if (!hwnd)
    return fail(ErrorKind::Internal, {"window " + label, win32::errorText(GetLastError())});
  if (cfg->transparent) SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
  w->hwnd = hwnd;
  Window *raw = w.get();
  impl_->windows[label] = std::move(w);
  impl_->attachView(*raw);
  if (cfg->visible) ShowWindow(hwnd, cfg->focus && cfg->focusable ? SW_SHOW : SW_SHOWNOACTIVATE);
  return {};
}

std::optional<bool> App::isVisible(const std::string &label) const {
  Window *w = impl_->find(label);
  if (!w) return std::nullopt;
  return IsWindowVisible(w->hwnd) != FALSE;
}

void App::show(const std::string &label) {
  if (Window *w = impl_->find(label))
    ShowWindow(w->hwnd, w->config.focusable ? SW_SHOW : SW_SHOWNOACTIVATE);
}

void App::hide(const std::string &label) {
  if (Window *w = impl_->find(label)) ShowWindow(w->hwnd, SW_HIDE);
}

void App::close(const std::string &label) {
  if (Window *w = impl_->find(label)) DestroyWindow(w->hwnd);
}

// Clicks pass through a layered window that is also transparent to hit tests.
void App::setIgnoreMouse(const std::string &label, bool ignore) {
  Window *w = impl_->find(label);
  if (!w) return;
  LONG_PTR extended = GetWindowLongPtrW(w->hwnd, GWL_EXSTYLE);
  extended = ignore ? extended | WS_EX_TRANSPARENT | WS_EX_LAYERED : extended & ~WS_EX_TRANSPARENT;
  SetWindowLongPtrW(w->hwnd, GWL_EXSTYLE, extended);
  if (ignore) SetLayeredWindowAttributes(w->hwnd, 0, 255, LWA_ALPHA);
}

} // namespace dravine::shell
