// What the GTK and the WebView2 shells share: the window table, the work posted to the UI thread,
// which pages may talk to the host, events to the pages, the pages' messages and window
// operations with their errors, and the answers of the app:// scheme. Each platform derives its
// `App::Impl` from `ShellCore` and fills in the hooks at the end, each a call or two into its
// window system; `App`'s own operations live here, in terms of those hooks.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/json.h"
#include "common/result.h"
#include "config/config.h"
#include "shell/resources.h"
#include "shell/shell.h"

namespace dravine::shell {

inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppOrigin = "app://localhost";

// Whether `uri` is a page or file below `origin` ("app://localhost/…"), not the origin itself
// nor another that begins with the same text.
bool isUnder(std::string_view uri, std::string_view origin);

// --- Window operations, as a page asks for them ---------------------------------------------

struct Minimize {};
struct ToggleMaximize {};
struct CloseWindow {};
struct IsMaximized {};
struct ScaleFactor {};
struct StartDragging {};
struct SetSize { // logical pixels
  int width = 0, height = 0;
};
struct SetPosition { // logical pixels
  int x = 0, y = 0;
};
using WindowOp = std::variant<Minimize, ToggleMaximize, CloseWindow, IsMaximized, ScaleFactor,
                              StartDragging, SetSize, SetPosition>;

// A message of kind "window" read as its operation, its numbers checked; the error is the text
// the page's call is rejected with.
Result<WindowOp> decodeWindowOp(const Json &message);

// A double click on a fixed-size panel's drag region is not a request to fill the screen.
bool canMaximize(const config::WindowConfig &window);

// --- Messages and events ------------------------------------------------------------------

// What every refused message from a page that is not ours is answered with.
inline constexpr const char *kForeignPageError =
    "commands are accepted only from the application's own pages";

// A page's message text as the object `routeMessage` takes: one with a text "kind". Anything
// else (no text, not JSON, no kind) is answered as "malformed message".
Result<Json> readMessage(std::optional<std::string_view> text);

// The script that hands an event to the page's listeners; a page without them ignores it.
std::string emitScript(std::string_view event, std::string_view payloadJson);

// A window's size and position in physical pixels, as the page converts them.
struct Geometry {
  int width = 0, height = 0, x = 0, y = 0;
  bool maximized = false;
};
struct PageEvent {
  std::string event;
  std::string payloadJson;
};
// What the page is told when its window goes from `before` to `now`: "window://resized" when
// the size or the maximized state changed (the page reads the latter again then),
// "window://moved" when the position did.
std::vector<PageEvent> geometryEvents(const Geometry &before, const Geometry &now);

// --- The app:// scheme --------------------------------------------------------------------

struct AppResponse {
  int status = 200;
  std::string_view reason;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers; // Content-Type among them
  const Resource *resource = nullptr;                       // the body; none for 404
};
// The path that an app:// URI asks for, without its query or fragment; none for another URI.
std::optional<std::string> appPath(std::string_view uri);
// The answer to a request for `path`: the file under the page's policy, or an empty 404.
AppResponse appResponse(std::span<const Resource> resources, std::string_view policy,
                        std::string_view path);

// --- The core -----------------------------------------------------------------------------

// Work for the UI thread from any thread, run in the order it was posted.
class PostQueue {
public:
  // True when the UI thread has to be woken to drain: the queue had nothing waiting.
  [[nodiscard]] bool push(std::function<void()> work);
  void drain();

private:
  std::mutex lock_;
  std::deque<std::function<void()>> work_;
  bool drainPending_ = false;
};

class ShellCore {
public:
  // What the core keeps of a window; each platform's window derives from it.
  struct Window {
    config::WindowConfig config;
    Geometry geometry;
    virtual ~Window() = default;
  };

  explicit ShellCore(ShellOptions options);
  virtual ~ShellCore();
  ShellCore(const ShellCore &) = delete;
  ShellCore &operator=(const ShellCore &) = delete;

  const ShellOptions &options() const { return options_; }
  void setInvokeHandler(InvokeHandler handler) { invokeHandler_ = std::move(handler); }
  void setWindowEventHook(WindowEventHook hook) { windowEventHook_ = std::move(hook); }

  // Pages: the built-in ones, or those of the development server once it showed the token.
  bool fromDevServer(std::string_view uri) const;
  bool allowedUri(std::string_view uri) const;
  std::string pageUrl(const config::WindowConfig &window) const;
  std::string builtInPageUrl(const config::WindowConfig &window) const;
  // Whether a development server's response carries this run's token; the first one that does
  // not is logged, and its window is to show the built-in page.
  bool acceptsDevPage(std::optional<std::string_view> token);

  // The window table.
  Window *find(const std::string &label) const;
  template <class W> W *findAs(const std::string &label) const {
    return static_cast<W *>(find(label));
  }
  template <class W, class Match> W *findWhere(Match match) const {
    for (const auto &[label, w] : windows_)
      if (match(static_cast<W &>(*w))) return static_cast<W *>(w.get());
    return nullptr;
  }
  std::vector<std::string> labels() const;
  // The window system has destroyed a window: it leaves the table, and the hook is told.
  void forget(std::string label);
  // Destroys every window, telling the hook nothing: the program ends.
  void destroyAll();

  // Makes a configured window unless it is there already.
  Result<void> createWindow(const std::string &label);

  // Posted work, and the loop's wake-up. Safe from any thread.
  void post(std::function<void()> work);
  void drain() { queue_.drain(); }
  // Safe from any thread: the event reaches every window's page, from the UI thread.
  void emit(const std::string &event, const std::string &payloadJson);
  void exit(int code);

  void sendToWindow(Window &w, const std::string &event, const std::string &payloadJson);
  // A message from the page in `w`: from a page of ours, a command or a window operation;
  // `done` answers it exactly once.
  void receive(Window &w, std::optional<std::string_view> text, Reply done);
  // The window system reports a new size, position or maximized state.
  void geometryChanged(Window &w, const Geometry &now);

  int exitCode() const { return exitCode_; }

protected:
  // --- Hooks: each platform's window system. All on the UI thread but `wake`. ---
  // Soon, on the UI thread: drain().
  virtual void wake() = 0;
  virtual void quitLoop() = 0;
  // Makes the window for a configuration entry, puts it in the table with `adopt`, loads the
  // page and shows it if asked.
  virtual Result<void> makeWindow(const config::WindowConfig &config) = 0;
  // The address of the page the window shows, "" when there is none it may trust yet.
  virtual std::string pageUri(Window &w) = 0;
  virtual void runScript(Window &w, const std::string &script) = 0;
  virtual bool visible(Window &w) = 0;
  virtual void show(Window &w) = 0;
  virtual void hide(Window &w) = 0;
  virtual void destroy(Window &w) = 0;
  // The close button: the window system may ask first. The same as `destroy` unless a
  // platform says otherwise.
  virtual void requestClose(Window &w) { destroy(w); }
  virtual void ignoreMouse(Window &w, bool ignore) = 0;
  virtual void minimize(Window &w) = 0;
  virtual void setMaximized(Window &w, bool maximized) = 0;
  virtual double scaleFactor(Window &w) = 0;
  virtual void resize(Window &w, int width, int height) = 0;
  virtual void move(Window &w, int x, int y) = 0;
  virtual void startDragging(Window &w) = 0;

  Window &adopt(std::unique_ptr<Window> window);

private:
  friend class App;
  void windowOp(Window &w, const Json &message, const Reply &done);

  ShellOptions options_;
  std::string pageOrigin_; // "app://localhost" or the development server
  bool reportedUnknownDevPage_ = false;
  InvokeHandler invokeHandler_;
  WindowEventHook windowEventHook_;
  std::map<std::string, std::unique_ptr<Window>> windows_;
  PostQueue queue_;
  int exitCode_ = 0;
};

} // namespace dravine::shell
