// The shell's core without a window system: what both the GTK and the WebView2 platform do with
// a page's messages, window operations and requests for app:// files.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "shell/shell_core.h"

namespace dravine::shell {
namespace {

// Turns a success into an empty text, so a request that was wrongly accepted shows up as a failed
// comparison and error() is not called on a value.
std::string errorOf(const Result<WindowOp> &op) { return op ? "" : op.error().text(); }

TEST(WindowOperations, EachOperationIsReadWithItsCheckedNumbers) {
  EXPECT_TRUE(std::holds_alternative<Minimize>(*decodeWindowOp(Json{{"op", "minimize"}})));
  EXPECT_TRUE(
      std::holds_alternative<ToggleMaximize>(*decodeWindowOp(Json{{"op", "toggleMaximize"}})));
  EXPECT_TRUE(std::holds_alternative<CloseWindow>(*decodeWindowOp(Json{{"op", "close"}})));
  EXPECT_TRUE(std::holds_alternative<IsMaximized>(*decodeWindowOp(Json{{"op", "isMaximized"}})));
  EXPECT_TRUE(std::holds_alternative<ScaleFactor>(*decodeWindowOp(Json{{"op", "scaleFactor"}})));
  EXPECT_TRUE(
      std::holds_alternative<StartDragging>(*decodeWindowOp(Json{{"op", "startDragging"}})));

  // The fraction is cut off, not rounded: 340.7 gives 340, where rounding would give 341. Whole
  // JSON numbers are taken as well.
  const auto size = decodeWindowOp(Json{{"op", "setSize"}, {"width", 340.7}, {"height", 120}});
  ASSERT_TRUE(size && std::holds_alternative<SetSize>(*size));
  EXPECT_EQ(std::get<SetSize>(*size).width, 340);
  EXPECT_EQ(std::get<SetSize>(*size).height, 120);
  // Positions may be negative or zero, unlike sizes, which start at 1.
  const auto position = decodeWindowOp(Json{{"op", "setPosition"}, {"x", -140}, {"y", 0}});
  ASSERT_TRUE(position && std::holds_alternative<SetPosition>(*position));
  EXPECT_EQ(std::get<SetPosition>(*position).x, -140);
  EXPECT_EQ(std::get<SetPosition>(*position).y, 0);
}

TEST(WindowOperations, BadRequestsAreRefusedWithTheTextThePageSees) {
  const std::string size = "setSize: width and height must be numbers from 1 to 32767";
  const std::string position = "setPosition: x and y must be numbers from -32767 to 32767";
  // A number out of range, a missing one and one of the wrong type share one text for each
  // operation. 1e10 does not fit a 32-bit int, so the range has to be checked before the
  // conversion. An operation that is missing or is not text is reported with an empty name.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json{{"op", "setSize"}, {"width", 0}, {"height", 100}}, size},
      {Json{{"op", "setSize"}, {"width", 100}}, size},
      {Json{{"op", "setSize"}, {"width", "100"}, {"height", 100}}, size},
      {Json{{"op", "setPosition"}, {"x", 1e10}, {"y", -1e10}}, position},
      {Json{{"op", "setPosition"}, {"x", 0}, {"y", nullptr}}, position},
      {Json{{"op", "fullscreen"}}, "unknown window operation `fullscreen`"},
      {Json{{"op", 3}}, "unknown window operation ``"},
      {Json{{"kind", "window"}}, "unknown window operation ``"},
  };
  for (const auto &[message, error] : cases)
    EXPECT_EQ(errorOf(decodeWindowOp(message)), error) << message.dump();
}

TEST(WindowOperations, OnlyAResizableMaximizableWindowFillsTheScreen) {
  config::WindowConfig window;
  const std::vector<std::tuple<bool, bool, bool>> cases = {
      // resizable, maximizable, can maximize
      {true, true, true},
      {false, true, false}, // the overlay: a fixed-size panel
      {true, false, false},
      {false, false, false},
  };
  // Both flags are set in each pass, so nothing carries over from the case before in the shared
  // config.
  for (const auto &[resizable, maximizable, expected] : cases) {
    window.resizable = resizable;
    window.maximizable = maximizable;
    EXPECT_EQ(canMaximize(window), expected) << resizable << maximizable;
  }
}

TEST(PageMessages, OnlyAnObjectWithATextKindIsAMessage) {
  EXPECT_EQ((*readMessage(R"({"kind":"invoke","command":"get_state"})"))["command"], "get_state");
  // The cases go from no text at all, through text that does not parse and JSON that is not an
  // object, to objects whose kind is missing or not a string. The vector type is spelled out
  // because nullopt and string literals have no common type to deduce.
  for (const std::optional<std::string_view> text : std::vector<std::optional<std::string_view>>{
           std::nullopt, "", "{", "[]", "\"invoke\"", "{}", R"({"kind":7})", R"({"kind":null})"}) {
    const auto message = readMessage(text);
    ASSERT_FALSE(message) << text.value_or("(none)");
    EXPECT_EQ(message.error().text(), "malformed message");
  }
}

TEST(PageEvents, TheEventNameIsQuotedAndThePayloadPassedAsItIs) {
  // The part before && lets a page that has not yet defined the function skip the event instead of
  // raising a script error.
  EXPECT_EQ(emitScript("bridge://state", R"({"a":1})"),
            R"(window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__("bridge://state",{"a":1});)");
  // The quote in the name would end the string literal and let the rest run as script. Escaped as
  // \", it keeps the whole name inside the literal. The payload gets no such treatment, so callers
  // must pass valid JSON.
  EXPECT_EQ(emitScript("x\");alert(1);//", "null"),
            R"(window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__("x\");alert(1);//",null);)");
}

TEST(PageEvents, APageHearsOfNewSizesMaximizingAndMoves) {
  // The fields are width, height, x, y and whether the window is maximized.
  const Geometry before{1100, 720, 10, 20, false};
  // Compares against the same starting geometry on each call, so the cases do not build on each
  // other, and flattens an event to "name payload" for easy comparison.
  const auto events = [&](Geometry now) {
    std::vector<std::string> out;
    for (const PageEvent &e : geometryEvents(before, now))
      out.push_back(e.event + " " + e.payloadJson);
    return out;
  };
  using Events = std::vector<std::string>;
  EXPECT_EQ(events(before), Events{});
  EXPECT_EQ(events({1280, 800, 10, 20, false}),
            Events{R"(window://resized {"width":1280,"height":800})"});
  // Maximizing to the same size still tells the page, which reads the state again.
  EXPECT_EQ(events({1100, 720, 10, 20, true}),
            Events{R"(window://resized {"width":1100,"height":720})"});
  // The size and the maximized state are unchanged here, so only the move is reported.
  EXPECT_EQ(events({1100, 720, -5, 20, false}), Events{R"(window://moved {"x":-5,"y":20})"});
  // When both change, the resize comes before the move, and zeros are reported like other values.
  EXPECT_EQ(events({0, 0, 0, 0, true}), (Events{R"(window://resized {"width":0,"height":0})",
                                                R"(window://moved {"x":0,"y":0})"}));
}

// Two files, as the page's build embeds them.
const unsigned char kIndex[] = "<!doctype html>";
const unsigned char kScript[] = "export {}";
// The end pointer leaves out the terminating zero of the string literal: "export {}" takes 10
// bytes in the array, of which 9 are served.
const Resource kFiles[] = {{"/index.html", kIndex, kIndex + sizeof kIndex - 1},
                           {"/assets/app.js", kScript, kScript + sizeof kScript - 1}};

// Returns the first header with exactly this name. "(none)" keeps a header that is absent apart
// from one that is present but empty.
std::string header(const AppResponse &response, const std::string &name) {
  for (const auto &[n, value] : response.headers)
    if (n == name) return value;
  return "(none)";
}

TEST(AppScheme, FilesAreServedUnderThePolicyAndMissingOnesAre404) {
  const std::string policy = "default-src 'self'";
  // An empty path and a bare slash both lead to the index page.
  for (const char *path : {"", "/", "/index.html"}) {
    const AppResponse index = appResponse(kFiles, policy, path);
    EXPECT_EQ(index.status, 200) << path;
    // Compares addresses: the answer points into the caller's table instead of at a copy, so the
    // table must outlive the answer.
    EXPECT_EQ(index.resource, &kFiles[0]) << path;
    EXPECT_EQ(index.contentType, "text/html; charset=utf-8") << path;
  }
  const AppResponse script = appResponse(kFiles, policy, "/assets/app.js");
  EXPECT_EQ(script.resource, &kFiles[1]);
  EXPECT_EQ(header(script, "Content-Type"), "text/javascript; charset=utf-8");

  // A lookup needs the exact path: a folder is not a file, upper case does not match, and the
  // leading slash is required.
  for (const char *path : {"/missing.js", "/assets/", "/INDEX.HTML", "index.html"}) {
    const AppResponse missing = appResponse(kFiles, policy, path);
    EXPECT_EQ(missing.status, 404) << path;
    EXPECT_EQ(missing.reason, "Not Found") << path;
    EXPECT_EQ(missing.resource, nullptr) << path;
    EXPECT_EQ(missing.contentType, "text/plain") << path;
  }
  // Every answer, a 404 too, carries the same headers.
  for (const AppResponse &r : {script, appResponse(kFiles, policy, "/missing.js")}) {
    EXPECT_EQ(header(r, "Content-Security-Policy"), policy);
    EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(header(r, "Cache-Control"), "no-store");
    EXPECT_EQ(header(r, "Content-Type"), r.contentType);
  }
}

TEST(AppScheme, OnlyTheAppOriginsAddressesNameAPath) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"app://localhost/index.html?window=overlay", "/index.html"},
      {"app://localhost/assets/app.js#top", "/assets/app.js"},
      {"app://localhost/", "/"},
      {"app://localhost", std::nullopt},
      {"app://localhost.example/index.html", std::nullopt},
      {"app://localhostevil/index.html", std::nullopt},
      {"http://localhost/index.html", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &[uri, path] : cases)
    EXPECT_EQ(appPath(uri), path) << uri;
}

// The core over a window system that only writes down what it is asked to do, as the two
// platforms' window systems would do it.
class RecordingShell final : public ShellCore {
public:
  using ShellCore::ShellCore;
  // What the core asked for, in order. Tests compare the whole list, so an extra call fails them
  // just as a missing one does.
  std::vector<std::string> calls;
  // The address reported for whichever window is asked about; tests change it to make a message
  // seem to come from another page.
  std::string page = "app://localhost/index.html";
  double scale = 1.25;

  // Adds a window directly, without the lookup among the configured windows that createWindow
  // makes.
  Window &open(config::WindowConfig config) {
    auto w = std::make_unique<Window>();
    w->config = std::move(config);
    return adopt(std::move(w));
  }
  // A message from the window's page, and what it was answered (each answer once).
  std::vector<std::string> send(const std::string &label, std::optional<std::string_view> text) {
    // The reply writes to this local list by reference, so it must be called before send returns.
    // The label must name an open window, because the result of find is dereferenced unchecked.
    std::vector<std::string> answers;
    receive(*find(label), text, [&](const Result<std::string> &json) {
      answers.push_back(json ? *json : "error " + json.error().text());
    });
    return answers;
  }

protected:
  // Only notes the request; no loop runs here, so queued work waits until a test calls drain.
  void wake() override { calls.push_back("wake"); }
  void quitLoop() override { calls.push_back("quit"); }
  Result<void> makeWindow(const config::WindowConfig &config) override {
    open(config);
    return {};
  }
  std::string pageUri(Window &) override { return page; }
  void runScript(Window &w, const std::string &script) override {
    calls.push_back(w.config.label + " script " + script);
  }
  bool visible(Window &) override { return true; }
  void show(Window &w) override { calls.push_back("show " + w.config.label); }
  void hide(Window &w) override { calls.push_back("hide " + w.config.label); }
  // The core must also drop its own entry through forget, otherwise find would still return the
  // window after it was closed.
  void destroy(Window &w) override {
    calls.push_back("destroy " + w.config.label);
    forget(w.config.label);
  }
  void ignoreMouse(Window &, bool) override {}
  void minimize(Window &) override { calls.push_back("minimize"); }
  // Leaves the window's state alone. The core learns of the change only when geometryChanged is
  // called, which the tests do themselves, as a window system would afterwards.
  void setMaximized(Window &, bool maximized) override {
    calls.push_back(maximized ? "maximize" : "restore");
  }
  double scaleFactor(Window &) override { return scale; }
  void resize(Window &, int width, int height) override {
    calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
  }
  void move(Window &, int x, int y) override {
    calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void startDragging(Window &) override { calls.push_back("drag"); }
};

// The window is marked maximizable in either case, so resizable alone decides whether it can be
// maximized.
config::WindowConfig windowNamed(const std::string &label, bool resizable) {
  config::WindowConfig w;
  w.label = label;
  w.page = "index.html";
  w.resizable = resizable;
  w.maximizable = true;
  return w;
}

// Adds the kind to a copy of the operation, so the tests need to write only the operation's own
// fields.
std::string windowMessage(const Json &op) {
  Json message = op;
  message["kind"] = "window";
  return dumpJson(message);
}

TEST(ShellCore, WindowOperationsReachTheWindowSystemAndAnswerThePage) {
  RecordingShell shell(ShellOptions{});
  shell.open(windowNamed("main", true));
  shell.open(windowNamed("overlay", false));
  using Answers = std::vector<std::string>;

  // Operations without a result are answered with the JSON text null; those that ask for something
  // return its value.
  EXPECT_EQ(shell.send("main", windowMessage({{"op", "toggleMaximize"}})), Answers{"null"});
  // Reports the maximized state the core now relies on: isMaximized answers true from it, and the
  // next toggle restores instead of maximizing. It also causes the resized event in the expected
  // list.
  shell.geometryChanged(*shell.find("main"), Geometry{1920, 1080, 0, 0, true});
  EXPECT_EQ(shell.send("main", windowMessage({{"op", "isMaximized"}})), Answers{"true"});
  EXPECT_EQ(shell.send("main", windowMessage({{"op", "toggleMaximize"}})), Answers{"null"});
  // The page still gets null, although nothing is passed on to the window system.
  EXPECT_EQ(shell.send("overlay", windowMessage({{"op", "toggleMaximize"}})), Answers{"null"});
  EXPECT_EQ(shell.send("overlay", windowMessage({{"op", "scaleFactor"}})), Answers{"1.25"});
  EXPECT_EQ(
      shell.send("overlay", windowMessage({{"op", "setSize"}, {"width", 340}, {"height", 96}})),
      Answers{"null"});
  // With y missing the request fails as a whole, so no move appears among the calls.
  EXPECT_EQ(shell.send("overlay", windowMessage({{"op", "setPosition"}, {"x", 24}})),
            Answers{"error setPosition: x and y must be numbers from -32767 to 32767"});
  EXPECT_EQ(shell.send("main", windowMessage({{"op", "startDragging"}})), Answers{"null"});
  // The page hears of its close before the window goes, and nothing after.
  EXPECT_EQ(shell.send("overlay", windowMessage({{"op", "close"}})), Answers{"null"});
  EXPECT_EQ(shell.find("overlay"), nullptr);

  // The two questions, isMaximized and scaleFactor, leave no entry here, and neither does the
  // refused setPosition.
  const std::vector<std::string> expected = {
      "maximize",
      R"(main script window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__("window://resized",{"width":1920,"height":1080});)",
      "restore", // the overlay, fixed in size, is never maximized
      "resize 340x96",
      "drag",
      "destroy overlay"};
  EXPECT_EQ(shell.calls, expected);
}

TEST(ShellCore, OnlyOurPagesAreHeardAndEachCallIsAnsweredOnce) {
  ShellOptions options;
  options.devServer = config::DevServer{"http://127.0.0.1:1420", "this-run"};
  RecordingShell shell(std::move(options));
  shell.open(windowNamed("main", true));
  int commands = 0;
  shell.setInvokeHandler([&](const std::string &window, const std::string &command,
                             const std::string &args, Reply reply) {
    // Counts the calls that got through, so the test can tell a refused command from one that ran
    // and was answered with an error.
    ++commands;
    EXPECT_EQ(window, "main");
    EXPECT_EQ(command, "get_state");
    EXPECT_EQ(args, R"({"a":1})");
    reply(std::string(R"({"ok":true})"));
    // The second reply is deliberate: send collects each answer it is given, so a list with one
    // entry proves that this one was dropped.
    reply(fail(ErrorKind::Internal, {"a second answer"}));
  });
  const std::string invoke = R"({"kind":"invoke","command":"get_state","args":{"a":1}})";
  using Answers = std::vector<std::string>;

  for (const char *page : {"app://localhost/index.html", "http://127.0.0.1:1420/index.html"}) {
    shell.page = page;
    EXPECT_EQ(shell.send("main", invoke), Answers{R"({"ok":true})"}) << page;
  }
  // Port 14200 begins with the same text as the allowed 1420, so the origin must be compared up to
  // its end. A window with no address is refused too.
  for (const char *page : {"", "http://127.0.0.1:9/elsewhere", "http://127.0.0.1:14200/index.html",
                           "app://localhost.example/index.html"}) {
    shell.page = page;
    EXPECT_EQ(shell.send("main", invoke),
              Answers{"error commands are accepted only from the application's own pages"})
        << page;
  }
  // One call for each of the two accepted pages; the four refused ones did not reach the handler.
  EXPECT_EQ(commands, 2);
  // The loop left a foreign address behind, which would be refused before the message's content
  // mattered.
  shell.page = "app://localhost/index.html";
  EXPECT_EQ(shell.send("main", R"({"kind":"invoke"})"), Answers{"error malformed message"});
  EXPECT_EQ(shell.send("main", "not json"), Answers{"error malformed message"});
}

TEST(ShellCore, TheDevelopmentServerIsUsedOnlyWhenNamedAndOnlyWithTheRunsToken) {
  config::WindowConfig overlay = windowNamed("overlay", false);
  overlay.page = "index.html?window=overlay";

  // Without a development server in the options, its address is not allowed and no token is
  // accepted.
  RecordingShell release(ShellOptions{});
  EXPECT_EQ(release.pageUrl(overlay), "app://localhost/index.html?window=overlay");
  EXPECT_FALSE(release.allowedUri("http://127.0.0.1:1420/index.html"));
  EXPECT_FALSE(release.acceptsDevPage("anything"));

  ShellOptions options;
  options.devServer = config::DevServer{"http://127.0.0.1:1420", "this-run"};
  RecordingShell dev(std::move(options));
  EXPECT_EQ(dev.pageUrl(overlay), "http://127.0.0.1:1420/index.html?window=overlay");
  // The built-in address stays available beside the development one, and both keep the page's
  // query.
  EXPECT_EQ(dev.builtInPageUrl(overlay), "app://localhost/index.html?window=overlay");
  EXPECT_TRUE(dev.acceptsDevPage("this-run"));
  EXPECT_FALSE(dev.acceptsDevPage("another-run"));
  // An empty or missing token counts as a wrong one, not as a request without a check.
  EXPECT_FALSE(dev.acceptsDevPage(""));
  EXPECT_FALSE(dev.acceptsDevPage(std::nullopt));
}

TEST(ShellCore, EventsReachEveryWindowFromAnyThreadThroughTheQueue) {
  ShellOptions options;
  // createWindow finds a window by its label in this list, so a label that is not in it is an
  // error.
  options.windows = {windowNamed("main", true), windowNamed("overlay", false)};
  RecordingShell shell(std::move(options));
  ASSERT_TRUE(shell.createWindow("main"));
  ASSERT_TRUE(shell.createWindow("overlay"));
  // Asking again succeeds without a second window; otherwise the overlay would receive each event
  // twice below.
  ASSERT_TRUE(shell.createWindow("overlay")) << "a window that is there already is kept";
  EXPECT_EQ(shell.createWindow("settings").error().text(),
            "no window labelled \"settings\" is configured");
  // The wake-up is recorded on this thread without a lock, so the join must come before the test
  // reads the calls.
  std::thread([&] {
    shell.emit("data://updated", "null");
    shell.emit("history://updated", "null");
  }).join();
  // One wake-up for both, and nothing reaches a page before the UI thread drains.
  EXPECT_EQ(shell.calls, std::vector<std::string>{"wake"});
  shell.drain();
  const std::string script = "window.__DRAVINE_EMIT__&&window.__DRAVINE_EMIT__(";
  // Events go out in the order they were emitted, and one event reaches both windows before the
  // next begins.
  const std::vector<std::string> expected = {
      "wake", "main script " + script + R"("data://updated",null);)",
      "overlay script " + script + R"("data://updated",null);)",
      "main script " + script + R"("history://updated",null);)",
      "overlay script " + script + R"("history://updated",null);)"};
  EXPECT_EQ(shell.calls, expected);
  // Posted work is queued even when it comes from the draining thread: the last entry is "wake",
  // and "later" would appear only after another drain.
  shell.post([&] { shell.calls.push_back("later"); });
  EXPECT_EQ(shell.calls.back(), "wake") << "an emptied queue wakes the loop again";
}

} // namespace
} // namespace dravine::shell
