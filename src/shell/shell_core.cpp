/*
 * Carries the platform-neutral half of the shell: a page's message comes in through `receive`,
 * which checks where the page was loaded from, parses the text and passes it to `routeMessage`,
 * with window operations coming back to `windowOp` as a typed variant. In the other direction,
 * `emit` and `geometryChanged` turn events into scripts, and `sendToWindow` applies the same
 * origin check before running one. Calls from other threads go through `PostQueue`, so the window
 * table is touched on the UI thread alone. The table owns the windows; `find` hands out plain
 * pointers that die with their entry.
 */
#include "shell/shell_core.h"

#include <atomic>

#include "common/log.h"
#include "shell/window_numbers.h"

namespace dravine::shell {

namespace {
// Merges the lambdas' call operators into one visitor, so `std::visit` picks by type and an
// operation without a branch does not compile.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>; // clang 16 does not deduce it
} // namespace

bool isUnder(std::string_view uri, std::string_view origin) {
  return uri.size() > origin.size() && uri.substr(0, origin.size()) == origin &&
         uri[origin.size()] == '/';
}

Result<WindowOp> decodeWindowOp(const Json &message) {
  // A missing or non-text "op" becomes the empty string, matches nothing below and ends in the
  // unknown-operation error.
  const std::string op = message.is_object() && message.contains("op") && message["op"].is_string()
                             ? message["op"].get<std::string>()
                             : std::string();
  if (op == "minimize") return Minimize{};
  if (op == "toggleMaximize") return ToggleMaximize{};
  if (op == "close") return CloseWindow{};
  if (op == "isMaximized") return IsMaximized{};
  if (op == "scaleFactor") return ScaleFactor{};
  if (op == "startDragging") return StartDragging{};
  if (op == "setSize") {
    // Both numbers must pass; one bad value refuses the whole request, so a window is never
    // resized in one direction alone.
    auto width = pixelsAt(message, "width", 1, kMaxWindowPixels);
    auto height = pixelsAt(message, "height", 1, kMaxWindowPixels);
    if (!width || !height)
      return fail(ErrorKind::InvalidRequest,
                  {"setSize", "width and height must be numbers from 1 to " +
                                  std::to_string(kMaxWindowPixels)});
    return SetSize{*width, *height};
  }
  if (op == "setPosition") {
    // Negative positions are valid: a monitor may lie to the left of or above the primary one.
    auto x = pixelsAt(message, "x", -kMaxWindowPixels, kMaxWindowPixels);
    auto y = pixelsAt(message, "y", -kMaxWindowPixels, kMaxWindowPixels);
    if (!x || !y)
      return fail(ErrorKind::InvalidRequest,
                  {"setPosition", "x and y must be numbers from " +
                                      std::to_string(-kMaxWindowPixels) + " to " +
                                      std::to_string(kMaxWindowPixels)});
    return SetPosition{*x, *y};
  }
  return fail(ErrorKind::InvalidRequest, {"unknown window operation `" + op + "`"});
}

bool canMaximize(const config::WindowConfig &window) {
  return window.resizable && window.maximizable;
}

Result<Json> readMessage(std::optional<std::string_view> text) {
  // Absent text and failed parsing both become a null value, so the one shape test below covers
  // every bad input.
  Json message = text ? parseJson(*text).value_or(Json()) : Json();
  if (!message.is_object() || !message.contains("kind") || !message["kind"].is_string())
    return fail(ErrorKind::InvalidRequest, {"malformed message"});
  return message;
}

std::string emitScript(std::string_view event, std::string_view payloadJson) {
  return "window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__(" + dumpJson(Json(std::string(event))) +
         "," + std::string(payloadJson) + ");";
}

// One change can yield both events, resized first: 800x600 at 0,0 becoming 1024x600 at 10,0 gives
// two, an identical geometry none.
std::vector<PageEvent> geometryEvents(const Geometry &before, const Geometry &now) {
  std::vector<PageEvent> events;
  if (now.width != before.width || now.height != before.height || now.maximized != before.maximized)
    events.push_back(
        {"window://resized", dumpJson(Json{{"width", now.width}, {"height", now.height}})});
  if (now.x != before.x || now.y != before.y)
    events.push_back({"window://moved", dumpJson(Json{{"x", now.x}, {"y", now.y}})});
  return events;
}

std::optional<std::string> appPath(std::string_view uri) {
  if (!isUnder(uri, kAppOrigin)) return std::nullopt;
  std::string_view path = uri.substr(kAppOrigin.size());
  return std::string(path.substr(0, path.find_first_of("?#")));
}

AppResponse appResponse(std::span<const Resource> resources, std::string_view policy,
                        std::string_view path) {
  // Done before the lookup, so the resource and its content type are both worked out from the same
  // path.
  if (path.empty() || path == "/") path = "/index.html";
  AppResponse response;
  response.resource = findResource(resources, path);
  response.status = response.resource ? 200 : 404;
  response.reason = response.resource ? "OK" : "Not Found";
  response.contentType = response.resource ? std::string(mimeTypeFor(path)) : "text/plain";
  // The 404 answer carries the same policy and headers as a found file.
  response.headers = {{"Content-Security-Policy", std::string(policy)},
                      {"X-Content-Type-Options", "nosniff"},
                      {"Cache-Control", "no-store"},
                      {"Content-Type", response.contentType}};
  return response;
}

bool PostQueue::push(std::function<void()> work) {
  std::lock_guard lock(lock_);
  work_.push_back(std::move(work));
  // Returns true for the first push after a drain and false for later ones, so three quick posts
  // cause one wake-up. The flag changes under the same lock as the queue, so no item is left
  // without a pending drain.
  return !std::exchange(drainPending_, true);
}

void PostQueue::drain() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(lock_);
    // Items are taken out under the lock but run outside it, so an item may post again without
    // deadlock. As the flag is already cleared, that post asks for a new wake-up and runs in the
    // next drain.
    work.swap(work_);
    drainPending_ = false;
  }
  for (auto &item : work)
    item();
}

// `pageOrigin_` reads `options_`, not the moved-from parameter, which relies on `options_` being
// declared first in the class.
ShellCore::ShellCore(ShellOptions options)
    : options_(std::move(options)),
      pageOrigin_(options_.devServer ? options_.devServer->origin : std::string(kAppOrigin)) {}

ShellCore::~ShellCore() = default;

bool ShellCore::fromDevServer(std::string_view uri) const {
  return options_.devServer && isUnder(uri, options_.devServer->origin);
}

// The built-in origin stays allowed in a development run too, because a window may fall back to
// its built-in page.
bool ShellCore::allowedUri(std::string_view uri) const {
  return isUnder(uri, kAppOrigin) || fromDevServer(uri);
}

std::string ShellCore::pageUrl(const config::WindowConfig &window) const {
  return pageOrigin_ + "/" + window.page;
}

std::string ShellCore::builtInPageUrl(const config::WindowConfig &window) const {
  return std::string(kAppOrigin) + "/" + window.page;
}

bool ShellCore::acceptsDevPage(std::optional<std::string_view> token) {
  if (options_.devServer && token && *token == options_.devServer->token) return true;
  // The exchange makes later refusals silent: the report appears once per core, not once per
  // window.
  if (!std::exchange(reportedUnknownDevPage_, true) && options_.devServer)
    hostLog(LogArea::Dev, options_.devServer->origin +
                              " did not present this run's token: the built-in page is shown");
  return false;
}

ShellCore::Window *ShellCore::find(const std::string &label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

// A copy of the keys, so callers can loop over it while windows leave the table.
std::vector<std::string> ShellCore::labels() const {
  std::vector<std::string> out;
  for (const auto &[label, w] : windows_)
    out.push_back(label);
  return out;
}

// The reference is taken before the pointer moves into the table. An entry with the same label
// would be replaced and its window destroyed; `createWindow` checks for one first.
ShellCore::Window &ShellCore::adopt(std::unique_ptr<Window> window) {
  Window &w = *window;
  windows_[w.config.label] = std::move(window);
  return w;
}

// The label is taken by value because a caller may pass the window's own `config.label`, which
// dies with the erase. The hook runs after the erase, so it no longer finds the window; an unknown
// label does not reach the hook.
void ShellCore::forget(std::string label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return;
  windows_.erase(it);
  if (windowEventHook_) windowEventHook_(label, WindowEvent::Destroyed);
}

void ShellCore::destroyAll() {
  // Cleared first, so that any `forget` caused by the destruction below stays silent. Each label
  // is looked up again because destroying one window may remove others.
  windowEventHook_ = nullptr;
  for (const std::string &label : labels())
    if (Window *w = find(label)) destroy(*w);
}

void ShellCore::post(std::function<void()> work) {
  if (queue_.push(std::move(work))) wake();
}

void ShellCore::emit(const std::string &event, const std::string &payloadJson) {
  // Captures copies, since the work runs after the caller has returned; the windows are those
  // present at that time, not at the call.
  post([this, event, payloadJson] {
    for (const std::string &label : labels())
      if (Window *w = find(label)) sendToWindow(*w, event, payloadJson);
  });
}

void ShellCore::exit(int code) {
  // Posted rather than done at once, so work queued earlier runs first and the exit code is set
  // before the loop is told to quit.
  post([this, code] {
    exitCode_ = code;
    quitLoop();
  });
}

Result<void> ShellCore::createWindow(const std::string &label) {
  // An existing window counts as success and is left as it is.
  if (find(label)) return {};
  const config::WindowConfig *config = config::findWindow(options_.windows, label);
  if (!config)
    return fail(ErrorKind::InvalidRequest, {"no window labelled \"" + label + "\" is configured"});
  return makeWindow(*config);
}

void ShellCore::sendToWindow(Window &w, const std::string &event, const std::string &payloadJson) {
  // Checked at each send, because the page may have navigated since; an event for a foreign or
  // empty address is dropped without an error.
  if (allowedUri(pageUri(w))) runScript(w, emitScript(event, payloadJson));
}

void ShellCore::receive(Window &w, std::optional<std::string_view> text, Reply done) {
  // Whatever a command or the window does, the page's call is answered once.
  Reply once = [done = std::move(done), answered = std::make_shared<std::atomic<bool>>(false)](
                   const Result<std::string> &json) {
    if (!answered->exchange(true)) done(json);
  };
  // Comes before parsing, so a foreign page gets the same refusal whatever it sent.
  if (!allowedUri(pageUri(w))) return once(fail(ErrorKind::Refused, {kForeignPageError}));
  Result<Json> message = readMessage(text);
  if (!message) return once(fail(message.error()));
  routeMessage(
      *message, w.config.label, [this, &w](const Json &m, const Reply &r) { windowOp(w, m, r); },
      invokeHandler_, once);
}

void ShellCore::windowOp(Window &w, const Json &message, const Reply &done) {
  Result<WindowOp> op = decodeWindowOp(message);
  if (!op) return done(fail(op.error()));
  const std::string null = "null";
  std::visit(Overloaded{
                 [&](Minimize) {
                   minimize(w);
                   done(null);
                 },
                 [&](ToggleMaximize) {
                   // Toggles from the last state the window system reported; the stored state
                   // changes only in `geometryChanged`. A window that may not maximize still gets
                   // a null answer, not an error.
                   if (canMaximize(w.config)) setMaximized(w, !w.geometry.maximized);
                   done(null);
                 },
                 [&](CloseWindow) {
                   done(null); // first: the window may be gone with the next call
                   requestClose(w);
                 },
                 [&](IsMaximized) { done(std::string(w.geometry.maximized ? "true" : "false")); },
                 [&](ScaleFactor) { done(dumpJson(Json(scaleFactor(w)))); },
                 [&](StartDragging) {
                   startDragging(w);
                   done(null);
                 },
                 [&](SetSize size) {
                   resize(w, size.width, size.height);
                   done(null);
                 },
                 [&](SetPosition position) {
                   move(w, position.x, position.y);
                   done(null);
                 },
             },
             *op);
}

void ShellCore::geometryChanged(Window &w, const Geometry &now) {
  const Geometry before = std::exchange(w.geometry, now);
  for (const PageEvent &e : geometryEvents(before, now))
    sendToWindow(w, e.event, e.payloadJson);
}

// App's operations, the same on every platform.

App::~App() = default;

void App::setInvokeHandler(InvokeHandler handler) { core_->setInvokeHandler(std::move(handler)); }
void App::setWindowEventHook(WindowEventHook hook) { core_->setWindowEventHook(std::move(hook)); }
void App::post(std::function<void()> work) { core_->post(std::move(work)); }
void App::emit(const std::string &event, const std::string &payloadJson) {
  core_->emit(event, payloadJson);
}
void App::exit(int code) { core_->exit(code); }
bool App::hasWindow(const std::string &label) const { return core_->find(label) != nullptr; }
Result<void> App::createWindow(const std::string &label) { return core_->createWindow(label); }

// An unknown label gives no value, which differs from false for a hidden window.
std::optional<bool> App::isVisible(const std::string &label) const {
  ShellCore::Window *w = core_->find(label);
  if (!w) return std::nullopt;
  return core_->visible(*w);
}

void App::show(const std::string &label) {
  if (ShellCore::Window *w = core_->find(label)) core_->show(*w);
}

void App::hide(const std::string &label) {
  if (ShellCore::Window *w = core_->find(label)) core_->hide(*w);
}

// Destroys directly instead of going through `requestClose`, so the window system gets no chance
// to ask first; an unknown label is ignored.
void App::close(const std::string &label) {
  if (ShellCore::Window *w = core_->find(label)) core_->destroy(*w);
}

void App::setIgnoreMouse(const std::string &label, bool ignore) {
  if (ShellCore::Window *w = core_->find(label)) core_->ignoreMouse(*w, ignore);
}

} // namespace dravine::shell
