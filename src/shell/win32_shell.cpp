// The shell's Windows platform: Win32 windows with WebView2 views, the app:// scheme served from
// the resources compiled in. Everything the two platforms share is in shell_core.cpp, WebView2's
// COM plumbing in win32_webview2.cpp; this file turns the core's hooks into Win32 and WebView2
// calls. WebView2Loader.dll (beside the program) is loaded at run time; without it or without
// the WebView2 runtime the program says so in a message box and ends with kNoWebViewExitCode.
#include <windows.h>
// After windows.h, which they stand on.
#include <shlwapi.h>
#include <windowsx.h>

#include "common/json.h"
#include "common/log.h"
#include "common/win32_text.h"
#include "shell/shell.h"
#include "shell/shell_core.h"
#include "shell/win32_webview2.h"

namespace dravine::shell {

namespace {

using win32::narrow;
using win32::widen;
using namespace webview2;

constexpr const wchar_t *kWindowClass = L"DravineWindow";
constexpr UINT kDrainMessage = WM_APP + 1;
constexpr UINT kExitMessage = WM_APP + 2;

double scaleOf(HWND window) { return GetDpiForWindow(window) / 96.0; }

struct Win32Window final : ShellCore::Window {
  HWND hwnd = nullptr;
  Com<ICoreWebView2Controller> controller;
  Com<ICoreWebView2> view;
  // A page of the development server may talk to the host once its response showed the run's
  // token: WebView2 tells the response only after the navigation began.
  std::string devNavigation;
  bool devPageTrusted = false;
  ~Win32Window() override {
    if (controller) controller->Close();
  }
};

struct Win32Shell final : ShellCore {
  explicit Win32Shell(ShellOptions options);
  ~Win32Shell() override;

  Loader loader;
  Com<ICoreWebView2Environment> environment;
  HWND messageWindow = nullptr; // receives the posted work

  static Win32Window &win(Window &w) { return static_cast<Win32Window &>(w); }
  Win32Window *findByHwnd(HWND hwnd) const {
    return findWhere<Win32Window>([&](Win32Window &w) { return w.hwnd == hwnd; });
  }
  Win32Window *findWin(const std::string &label) const { return findAs<Win32Window>(label); }

  void attachView(Win32Window &w);
  HRESULT onControllerCreated(const std::string &label, HRESULT result,
                              ICoreWebView2Controller *made);
  HRESULT serveApp(ICoreWebView2WebResourceRequestedEventArgs *args);
  HRESULT onNavigationStarting(const std::string &label,
                               ICoreWebView2NavigationStartingEventArgs *args);
  HRESULT onResponseReceived(const std::string &label,
                             ICoreWebView2WebResourceResponseReceivedEventArgs *args);
  HRESULT onMessage(const std::string &label, ICoreWebView2WebMessageReceivedEventArgs *args);
  void reply(const std::string &label, const Json &id, const Result<std::string> &json);
  void resizeView(Win32Window &w);
  void reportGeometry(Win32Window &w);
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  void wake() override { PostMessageW(messageWindow, kDrainMessage, 0, 0); }
  void quitLoop() override { PostQuitMessage(0); }
  Result<void> makeWindow(const config::WindowConfig &config) override;
  std::string pageUri(Window &w) override;
  void runScript(Window &w, const std::string &script) override {
    if (win(w).view) win(w).view->ExecuteScript(widen(script).c_str(), nullptr);
  }
  bool visible(Window &w) override { return IsWindowVisible(win(w).hwnd) != FALSE; }
  void show(Window &w) override {
    ShowWindow(win(w).hwnd, w.config.focusable ? SW_SHOW : SW_SHOWNOACTIVATE);
  }
  void hide(Window &w) override { ShowWindow(win(w).hwnd, SW_HIDE); }
  void destroy(Window &w) override { DestroyWindow(win(w).hwnd); }
  void ignoreMouse(Window &w, bool ignore) override;
  void minimize(Window &w) override { ShowWindow(win(w).hwnd, SW_MINIMIZE); }
  void setMaximized(Window &w, bool maximized) override {
    ShowWindow(win(w).hwnd, maximized ? SW_MAXIMIZE : SW_RESTORE);
  }
  double scaleFactor(Window &w) override { return scaleOf(win(w).hwnd); }
  // Win32 takes physical pixels; the page gives logical ones.
  void resize(Window &w, int width, int height) override {
    const double scale = scaleOf(win(w).hwnd);
    SetWindowPos(win(w).hwnd, nullptr, 0, 0, static_cast<int>(width * scale),
                 static_cast<int>(height * scale), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void move(Window &w, int x, int y) override {
    const double scale = scaleOf(win(w).hwnd);
    SetWindowPos(win(w).hwnd, nullptr, static_cast<int>(x * scale), static_cast<int>(y * scale), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The system moves the window while the button stays down, as a drag of its caption.
  void startDragging(Window &w) override {
    ReleaseCapture();
    PostMessageW(win(w).hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  }
};

LRESULT CALLBACK Win32Shell::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto *shell = reinterpret_cast<Win32Shell *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (!shell) return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
  case kDrainMessage:
    shell->drain();
    return 0;
  case kExitMessage:
    PostQuitMessage(static_cast<int>(wparam));
    return 0;
  case WM_SIZE:
  case WM_MOVE:
    if (Win32Window *w = shell->findByHwnd(hwnd)) {
      shell->resizeView(*w);
      shell->reportGeometry(*w);
    }
    break;
  case WM_GETMINMAXINFO:
    if (Win32Window *w = shell->findByHwnd(hwnd);
        w && (w->config.minWidth || w->config.minHeight)) {
      auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
      const double scale = scaleOf(hwnd);
      limits->ptMinTrackSize.x = static_cast<LONG>(w->config.minWidth.value_or(1) * scale);
      limits->ptMinTrackSize.y = static_cast<LONG>(w->config.minHeight.value_or(1) * scale);
    }
    break;
  case WM_DESTROY:
    if (Win32Window *w = shell->findByHwnd(hwnd)) shell->forget(w->config.label);
    break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

Win32Shell::Win32Shell(ShellOptions options) : ShellCore(std::move(options)) {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &Win32Shell::windowProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.lpszClassName = kWindowClass;
  RegisterClassExW(&type);
  messageWindow = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  type.hInstance, this);
}

Win32Shell::~Win32Shell() {
  destroyAll();
  environment.reset();
  if (messageWindow) DestroyWindow(messageWindow);
  CoUninitialize();
}

std::string Win32Shell::pageUri(Window &w) {
  Win32Window &ww = win(w);
  if (!ww.view) return {};
  LPWSTR raw = nullptr;
  ww.view->get_Source(&raw);
  std::string uri = narrow(takeString(raw));
  if (fromDevServer(uri) && !ww.devPageTrusted) return {};
  return uri;
}

void Win32Shell::ignoreMouse(Window &w, bool ignore) {
  // Clicks pass through a layered window that is also transparent to hit tests.
  HWND hwnd = win(w).hwnd;
  LONG_PTR extended = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  extended = ignore ? extended | WS_EX_TRANSPARENT | WS_EX_LAYERED : extended & ~WS_EX_TRANSPARENT;
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, extended);
  if (ignore) SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
}

void Win32Shell::resizeView(Win32Window &w) {
  if (!w.controller) return;
  RECT bounds{};
  GetClientRect(w.hwnd, &bounds);
  w.controller->put_Bounds(bounds);
}

void Win32Shell::reportGeometry(Win32Window &w) {
  RECT r{};
  if (!GetWindowRect(w.hwnd, &r)) return;
  geometryChanged(
      w, Geometry{r.right - r.left, r.bottom - r.top, r.left, r.top, IsZoomed(w.hwnd) != FALSE});
}

void Win32Shell::reply(const std::string &label, const Json &id, const Result<std::string> &json) {
  Win32Window *w = findWin(label);
  if (!w || !w->view) return;
  Json message{{"reply", id}, {"ok", json.has_value()}};
  if (json)
    message["value"] = *json;
  else
    message["error"] = json.error().text();
  w->view->PostWebMessageAsJson(widen(dumpJson(message)).c_str());
}

// WebView2 carries a page's message as {id, text} and answers by the id.
HRESULT Win32Shell::onMessage(const std::string &label,
                              ICoreWebView2WebMessageReceivedEventArgs *args) {
  LPWSTR raw = nullptr;
  args->get_WebMessageAsJson(&raw);
  Json envelope = parseJson(narrow(takeString(raw))).value_or(Json());
  Win32Window *w = findWin(label);
  if (!w || !envelope.is_object() || !envelope.contains("id") ||
      !envelope["id"].is_number_integer())
    return S_OK; // nothing to answer to
  std::optional<std::string> text;
  if (envelope.contains("text") && envelope["text"].is_string())
    text = envelope["text"].get<std::string>();
  receive(*w, text, [this, label, id = envelope["id"]](const Result<std::string> &json) {
    reply(label, id, json);
  });
  return S_OK;
}

HRESULT Win32Shell::serveApp(ICoreWebView2WebResourceRequestedEventArgs *args) {
  Com<ICoreWebView2WebResourceRequest> request;
  args->get_Request(request.put());
  LPWSTR raw = nullptr;
  request->get_Uri(&raw);
  const std::optional<std::string> path = appPath(narrow(takeString(raw)));
  if (!path) return S_OK;
  const AppResponse answer =
      appResponse(options().resources, options().contentSecurityPolicy, *path);
  Com<IStream> body;
  if (answer.resource)
    *body.put() = SHCreateMemStream(
        answer.resource->begin, static_cast<UINT>(answer.resource->end - answer.resource->begin));
  std::string headers;
  for (const auto &[name, value] : answer.headers)
    headers += (headers.empty() ? "" : "\r\n") + name + ": " + value;
  Com<ICoreWebView2WebResourceResponse> response;
  environment->CreateWebResourceResponse(body.p, answer.status,
                                         widen(std::string(answer.reason)).c_str(),
                                         widen(headers).c_str(), response.put());
  args->put_Response(response.p);
  return S_OK;
}

HRESULT Win32Shell::onNavigationStarting(const std::string &label,
                                         ICoreWebView2NavigationStartingEventArgs *args) {
  LPWSTR raw = nullptr;
  args->get_Uri(&raw);
  const std::string uri = narrow(takeString(raw));
  if (!allowedUri(uri)) {
    args->put_Cancel(TRUE); // no leaving the app
    return S_OK;
  }
  if (Win32Window *w = findWin(label)) {
    w->devNavigation = fromDevServer(uri) ? uri : std::string();
    w->devPageTrusted = false;
  }
  return S_OK;
}

HRESULT Win32Shell::onResponseReceived(const std::string &label,
                                       ICoreWebView2WebResourceResponseReceivedEventArgs *args) {
  Win32Window *w = findWin(label);
  if (!w || w->devNavigation.empty()) return S_OK;
  Com<ICoreWebView2WebResourceRequest> request;
  args->get_Request(request.put());
  LPWSTR raw = nullptr;
  request->get_Uri(&raw);
  if (narrow(takeString(raw)) != w->devNavigation) return S_OK;
  w->devNavigation.clear();
  Com<ICoreWebView2WebResourceResponseView> response;
  Com<ICoreWebView2HttpResponseHeaders> headers;
  args->get_Response(response.put());
  if (response) response->get_Headers(headers.put());
  std::optional<std::string> token;
  LPWSTR value = nullptr;
  if (headers && SUCCEEDED(headers->GetHeader(widen(config::kDevTokenHeader).c_str(), &value)) &&
      value)
    token = narrow(takeString(value));
  if (acceptsDevPage(token)) {
    w->devPageTrusted = true;
    return S_OK;
  }
  post([this, label] {
    if (Win32Window *w = findWin(label); w && w->view)
      w->view->Navigate(widen(builtInPageUrl(w->config)).c_str());
  });
  return S_OK;
}

HRESULT Win32Shell::onControllerCreated(const std::string &label, HRESULT result,
                                        ICoreWebView2Controller *made) {
  Win32Window *w = findWin(label);
  if (!w || FAILED(result) || !made) {
    if (w) hostLog(LogArea::Shell, "no web view for window " + label);
    return S_OK;
  }
  w->controller.hold(made);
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
  w->view->AddScriptToExecuteOnDocumentCreated(widen(std::string(scriptInterfaceSource())).c_str(),
                                               nullptr);

  EventRegistrationToken token{};
  w->view->AddWebResourceRequestedFilter(L"app://*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  w->view->add_WebResourceRequested(
      new ResourceRequested([this](ICoreWebView2 *, auto *args) { return serveApp(args); }),
      &token);
  w->view->add_NavigationStarting(
      new NavigationStarting(
          [this, label](ICoreWebView2 *, auto *args) { return onNavigationStarting(label, args); }),
      &token);
  w->view->add_NewWindowRequested(new NewWindowRequested([](ICoreWebView2 *, auto *args) {
                                    args->put_Handled(TRUE); // no new windows
                                    return S_OK;
                                  }),
                                  &token);
  w->view->add_WebMessageReceived(new MessageReceived([this, label](ICoreWebView2 *, auto *args) {
                                    return onMessage(label, args);
                                  }),
                                  &token);
  if (options().devServer) {
    Com<ICoreWebView2_2> view2;
    w->view->QueryInterface(IID_ICoreWebView2_2, reinterpret_cast<void **>(view2.put()));
    if (view2)
      view2->add_WebResourceResponseReceived(
          new ResponseReceived([this, label](ICoreWebView2 *, auto *args) {
            return onResponseReceived(label, args);
          }),
          &token);
  }
  resizeView(*w);
  w->controller->put_IsVisible(TRUE);
  w->view->Navigate(widen(pageUrl(w->config)).c_str());
  return S_OK;
}

void Win32Shell::attachView(Win32Window &w) {
  if (!environment) return;
  environment->CreateCoreWebView2Controller(
      w.hwnd, new ControllerCreated([this, label = w.config.label](HRESULT result, auto *made) {
        return onControllerCreated(label, result, made);
      }));
}

Result<void> Win32Shell::makeWindow(const config::WindowConfig &cfg) {
  DWORD style = cfg.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU;
  if (!cfg.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME);
  if (!canMaximize(cfg)) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  if (cfg.minimizable) style |= WS_MINIMIZEBOX;
  if (cfg.resizable && !cfg.decorations) style |= WS_THICKFRAME;
  DWORD extended = 0;
  if (cfg.alwaysOnTop) extended |= WS_EX_TOPMOST;
  if (cfg.skipTaskbar) extended |= WS_EX_TOOLWINDOW;
  if (!cfg.focusable) extended |= WS_EX_NOACTIVATE;
  if (cfg.transparent) extended |= WS_EX_LAYERED;
  const double scale = GetDpiForSystem() / 96.0;
  HWND hwnd = CreateWindowExW(
      extended, kWindowClass, widen(cfg.title).c_str(), style,
      cfg.x ? static_cast<int>(*cfg.x * scale) : CW_USEDEFAULT,
      cfg.y ? static_cast<int>(*cfg.y * scale) : CW_USEDEFAULT, static_cast<int>(cfg.width * scale),
      static_cast<int>(cfg.height * scale), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd)
    return fail(ErrorKind::Internal, {"window " + cfg.label, win32::errorText(GetLastError())});
  if (cfg.transparent) SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
  auto made = std::make_unique<Win32Window>();
  made->config = cfg;
  made->hwnd = hwnd;
  auto &w = static_cast<Win32Window &>(adopt(std::move(made)));
  attachView(w);
  if (cfg.visible) ShowWindow(hwnd, cfg.focus && cfg.focusable ? SW_SHOW : SW_SHOWNOACTIVATE);
  return {};
}

} // namespace

// WebView2's processes take their settings from the runtime, not from ours.
void prepareWebProcesses() {}

App::App(ShellOptions options) : core_(std::make_unique<Win32Shell>(std::move(options))) {}

int App::run(const std::function<void(App &)> &setup) {
  auto &shell = static_cast<Win32Shell &>(*core_);
  shell.loader = loadWebView2();
  if (!shell.loader.problem.empty()) {
    hostLog(LogArea::Shell, narrow(shell.loader.problem));
    MessageBoxW(nullptr, shell.loader.problem.c_str(), L"Dravine", MB_OK | MB_ICONERROR);
    return kNoWebViewExitCode;
  }
  for (const auto &w : shell.options().windows)
    if (w.create) createWindow(w.label);
  // The views follow once the environment is there; the windows show at once.
  wchar_t local[MAX_PATH] = L"";
  std::wstring dataFolder;
  if (GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH))
    dataFolder = std::wstring(local) + L"\\Dravine\\WebView2";
  ICoreWebView2EnvironmentOptions *options = newEnvironmentOptions();
  const HRESULT started = shell.loader.createEnvironment(
      nullptr, dataFolder.empty() ? nullptr : dataFolder.c_str(), options,
      new EnvironmentCreated([&shell](HRESULT result, ICoreWebView2Environment *made) {
        if (FAILED(result) || !made) {
          hostLog(LogArea::Shell, "the WebView2 environment did not start");
          PostMessageW(shell.messageWindow, kExitMessage, kNoWebViewExitCode, 0);
          return S_OK;
        }
        shell.environment.hold(made);
        for (const std::string &label : shell.labels())
          if (Win32Window *w = shell.findWin(label)) shell.attachView(*w);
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
  return code != 0 ? code : shell.exitCode();
}

} // namespace dravine::shell
