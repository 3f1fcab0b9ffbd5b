// The window shell: the program's windows with their web views, the app:// scheme and the script
// interface. One core (shell_core.*) over two platforms: GTK with WebKitGTK (shell.cpp) and
// Win32 with WebView2 (win32_shell.cpp).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/result.h"
#include "config/config.h"
#include "shell/resources.h"

namespace dravine::shell {

struct ShellOptions {
  std::vector<config::WindowConfig> windows;
  std::string contentSecurityPolicy;
  std::span<const Resource> resources;
  // A development run may take the page from a local server instead. Only pages that carry
  // the server's token are shown (else the built-in page), under the looser development
  // policy, which the host applies whatever the server sends.
  std::optional<config::DevServer> devServer;
  std::string devContentSecurityPolicy;
};

// Called on the UI thread, exactly once per command: the answer's JSON text, or the error
// whose text the page's call is rejected with.
using Reply = std::function<void(const Result<std::string> &json)>;
using InvokeHandler = std::function<void(const std::string &window, const std::string &command,
                                         const std::string &argsJson, Reply reply)>;
enum class WindowEvent { Destroyed };
using WindowEventHook = std::function<void(const std::string &label, WindowEvent event)>;

// What run() returns when the system has no web view to show the windows with (the player was
// told so in a message box).
inline constexpr int kNoWebViewExitCode = 3;

// What the web view's own processes take from this one. First thing in main, before any thread
// starts.
void prepareWebProcesses();

class ShellCore;

class App {
public:
  explicit App(ShellOptions options);
  ~App();
  App(const App &) = delete;
  App &operator=(const App &) = delete;

  void setInvokeHandler(InvokeHandler handler);
  void setWindowEventHook(WindowEventHook hook);
  // Makes the windows marked for start, calls setup on the UI thread, then runs the loop
  // until exit is asked for. Returns the exit code.
  int run(const std::function<void(App &)> &setup);

  // Safe from any thread.
  void post(std::function<void()> work);
  void emit(const std::string &event, const std::string &payloadJson);
  void exit(int code);

  // UI thread only.
  bool hasWindow(const std::string &label) const;
  Result<void> createWindow(const std::string &label);
  std::optional<bool> isVisible(const std::string &label) const;
  void show(const std::string &label);
  void hide(const std::string &label);
  void close(const std::string &label);
  void setIgnoreMouse(const std::string &label, bool ignore);

private:
  std::unique_ptr<ShellCore> core_; // the platform's, derived from the core
};

// The script that defines window.__DRAVINE__ in every page.
std::string_view scriptInterfaceSource();

// Routes a page's message, an object with a text "kind", the same way in every shell: window
// operations to `windowOp`, commands to `invoke`; anything else is answered as malformed.
using WindowOpHandler = std::function<void(const Json &message, const Reply &done)>;
void routeMessage(const Json &message, const std::string &window, const WindowOpHandler &windowOp,
                  const InvokeHandler &invoke, const Reply &done);

} // namespace dravine::shell
