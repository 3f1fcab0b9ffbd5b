#include <gtest/gtest.h>

#include "overlay/watcher.h"
#include "test_helpers.h"

namespace dravine::overlay {
namespace {

// The overlay window as the UI thread would see it, with every operation recorded.
class FakeWindow : public OverlayWindow {
public:
  bool configured() const override { return isConfigured; }
  bool exists() const override { return made; }
  Result<void> create() override {
    calls.push_back("create");
    if (!made) {
      made = true;
      visible = false;
    }
    return {};
  }
  std::optional<bool> isVisible() const override { return made ? visible : std::nullopt; }
  void show() override {
    calls.push_back("show");
    visible = true;
  }
  void hide() override {
    calls.push_back("hide");
    visible = false;
  }
  void close() override {
    calls.push_back("close");
    made = false;
  }
  void setClickThrough(bool ignore) override {
    calls.push_back(ignore ? "click-through" : "clickable");
  }

  bool isConfigured = true;
  bool made = false;
  std::optional<bool> visible = false;
  std::vector<std::string> calls;
};

class Watcher : public ::testing::Test {
protected:
  Watcher() {
    WatcherSetup setup;
    setup.bridge = bridge;
    setup.foregroundTitle = [this] {
      ++titleReads;
      return title;
    };
    setup.heldKeys = [this] { return keys; };
    setup.postToUi = [this](std::function<void()> work) { ui.push_back(std::move(work)); };
    setup.window = window;
    watcher = std::make_unique<OverlayWatcher>(setup);
  }
  // Passes as the runtime makes them, with the UI thread keeping up.
  void passes(int count) {
    for (int i = 0; i < count; ++i) {
      watcher->pass();
      runUi();
    }
  }
  void runUi() {
    auto work = std::move(ui);
    ui.clear();
    for (auto &item : work)
      item();
  }
  void status(LiveStatusKind kind) {
    bridge->updateState([&](BridgeState &s) { s.liveStatus = {kind}; });
  }
  // A running game in front, its window made, after one full game check.
  void inFrontOfAGame() {
    status(LiveStatusKind::InGame);
    passes(kPassesPerGameCheck);
    window->calls.clear();
  }
  std::vector<std::string> calls() { return std::exchange(window->calls, {}); }

  std::shared_ptr<test::RecordingEmitter> emitter = std::make_shared<test::RecordingEmitter>();
  std::shared_ptr<Bridge> bridge =
      std::make_shared<Bridge>(emitter, std::vector<StoredMatch>{}, AccountSummary{});
  std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
  std::vector<std::function<void()>> ui;
  std::string title = kGameWindowTitle;
  platform::HeldKeys keys;
  int titleReads = 0;
  std::unique_ptr<OverlayWatcher> watcher;
};

using Calls = std::vector<std::string>;
constexpr platform::HeldKeys kHotkey{true, true, true, false};

TEST_F(Watcher, TheGameIsCheckedOnTheFirstPassAndEveryEighth) {
  status(LiveStatusKind::InGame);
  passes(1);
  EXPECT_EQ(titleReads, 1);
  EXPECT_TRUE(watcher->gameFocused());
  passes(7);
  EXPECT_EQ(titleReads, 1);
  passes(1);
  EXPECT_EQ(titleReads, 2);

  status(LiveStatusKind::NoGame);
  passes(8 * 20);
  EXPECT_EQ(titleReads, 2) << "no display request while no game runs";
  EXPECT_FALSE(watcher->gameFocused());
}

TEST_F(Watcher, TheWindowFollowsTheGamesStatus) {
  status(LiveStatusKind::InGame);
  passes(8 * 3);
  EXPECT_EQ(calls(), Calls{"create"}) << "made once, hidden";
  EXPECT_EQ(window->visible, false);

  window->visible = true;
  for (LiveStatusKind kind : {LiveStatusKind::Loading, LiveStatusKind::Ended,
                              LiveStatusKind::Detached, LiveStatusKind::Error}) {
    window->visible = true;
    status(kind);
    passes(8);
    EXPECT_EQ(calls(), Calls{"hide"}) << toJson(LiveStatus{kind});
    passes(8);
    EXPECT_EQ(calls(), Calls{}) << "hidden already";
  }
  window->visible = std::nullopt; // visibility that cannot be read: nothing is done
  passes(8);
  EXPECT_EQ(calls(), Calls{});

  status(LiveStatusKind::NoGame);
  passes(8 * 3);
  EXPECT_EQ(calls(), Calls{"close"});
  status(LiveStatusKind::InGame);
  passes(8);
  EXPECT_EQ(calls(), Calls{"create"}) << "a new game gets a fresh window";
}

TEST_F(Watcher, TheUiThreadHearsOfEachStatusOutsideAGameOnce) {
  std::size_t posts = 0;
  auto count = [&](int passes) {
    for (int i = 0; i < passes; ++i) {
      watcher->pass();
      posts += ui.size();
      runUi();
    }
  };
  count(8 * 10);
  EXPECT_EQ(posts, 1u) << "no game: the window is closed once, not every 400 ms";
  status(LiveStatusKind::InGame);
  count(8 * 3);
  EXPECT_EQ(posts, 4u) << "a running game is checked every time";
  window->made = false; // closed from elsewhere: made again
  count(8);
  EXPECT_EQ(calls(), (Calls{"create", "create"}));
  status(LiveStatusKind::Ended);
  count(8 * 3);
  EXPECT_EQ(posts, 6u);
}

TEST_F(Watcher, CreationWaitingOnTheUiThreadHappensOnce) {
  status(LiveStatusKind::InGame);
  for (int i = 0; i < 8 * 3; ++i)
    watcher->pass(); // the UI thread is busy elsewhere
  runUi();
  EXPECT_EQ(calls(), Calls{"create"});
}

TEST_F(Watcher, NoOverlayWindowInTheConfigurationIsNeverMade) {
  window->isConfigured = false;
  status(LiveStatusKind::InGame);
  passes(8 * 3);
  EXPECT_EQ(calls(), Calls{});
}

TEST_F(Watcher, TheHotkeyTogglesOncePerPress) {
  inFrontOfAGame();
  keys = kHotkey;
  passes(20); // a second held down
  EXPECT_EQ(calls(), (Calls{"click-through", "show"}));
  keys.v = false;
  passes(2);
  keys.v = true;
  passes(3);
  EXPECT_EQ(calls(), Calls{"hide"});
  keys = {};
  passes(1);
  keys = kHotkey;
  passes(1);
  EXPECT_EQ(calls(), (Calls{"click-through", "show"}));

  // Ctrl and Shift released while V stays down: the next press counts again.
  keys.control = false;
  passes(1);
  keys.control = true;
  passes(1);
  EXPECT_EQ(calls(), Calls{"hide"});
}

TEST_F(Watcher, TheHotkeyNeedsTheGameInFront) {
  struct Case {
    const char *what;
    LiveStatusKind status;
    std::string title;
  } cases[] = {
      {"another window in front", LiveStatusKind::InGame, "Dravine"},
      {"the title in other case", LiveStatusKind::InGame, "league of legends (TM) Client"},
      {"the title with more text", LiveStatusKind::InGame, "League of Legends (TM) Client - 2"},
      {"no window in front", LiveStatusKind::InGame, ""},
      {"the game loading", LiveStatusKind::Loading, kGameWindowTitle},
      {"the game ended", LiveStatusKind::Ended, kGameWindowTitle},
  };
  for (const Case &c : cases) {
    inFrontOfAGame();
    title = c.title;
    status(c.status);
    keys = {};
    passes(8);
    calls();
    keys = kHotkey;
    passes(8);
    EXPECT_EQ(calls(), Calls{}) << c.what;
    EXPECT_FALSE(watcher->gameFocused()) << c.what;
    title = kGameWindowTitle;
  }
}

TEST_F(Watcher, TabMakesTheWindowClickableWhileHeld) {
  inFrontOfAGame();
  keys = kHotkey;
  passes(1);
  keys = {};
  passes(1);
  calls();

  keys.tab = true;
  passes(5);
  EXPECT_EQ(calls(), Calls{"clickable"});
  keys.tab = false;
  passes(5);
  EXPECT_EQ(calls(), Calls{"click-through"});

  // Another window comes to the front while Tab is held: hidden and click-through on the next
  // check.
  keys.tab = true;
  passes(1);
  EXPECT_EQ(calls(), Calls{"clickable"});
  title = "Terminal";
  passes(8);
  EXPECT_EQ(calls(), (Calls{"hide", "click-through"}));
}

TEST_F(Watcher, WhileAnotherWindowIsInFrontOfTheGameTheOverlayIsHidden) {
  inFrontOfAGame();
  keys = kHotkey;
  passes(1);
  keys = {};
  passes(1);
  EXPECT_EQ(calls(), (Calls{"click-through", "show"}));

  for (const char *other : {"Mozilla Firefox", "Dravine", ""}) {
    title = other;
    passes(8);
    EXPECT_EQ(calls(), Calls{"hide"}) << other;
    passes(8 * 3);
    EXPECT_EQ(calls(), Calls{}) << "hidden once: " << other;
    title = kGameWindowTitle;
    passes(8);
    EXPECT_EQ(calls(), (Calls{"click-through", "show"})) << "back as it was: " << other;
  }

  // Hidden by the player, it stays hidden when the game comes back.
  keys = kHotkey;
  passes(1);
  keys = {};
  passes(1);
  EXPECT_EQ(calls(), Calls{"hide"});
  title = "Terminal";
  passes(8);
  title = kGameWindowTitle;
  passes(8);
  EXPECT_EQ(calls(), Calls{});
}

TEST_F(Watcher, AGameThatEndsWhileAsideLeavesTheNextOneHidden) {
  inFrontOfAGame();
  keys = kHotkey;
  passes(1);
  keys = {};
  title = "Terminal";
  passes(8);
  status(LiveStatusKind::NoGame);
  passes(8);
  EXPECT_EQ(calls(), (Calls{"click-through", "show", "hide", "close"}));
  status(LiveStatusKind::InGame);
  title = kGameWindowTitle;
  passes(8 * 2);
  EXPECT_EQ(calls(), Calls{"create"}) << "a fresh window, hidden";
}

TEST_F(Watcher, TabAndTheHotkeyWithoutAWindowDoNothing) {
  window->isConfigured = false;
  inFrontOfAGame();
  keys = kHotkey;
  passes(1);
  keys = {};
  keys.tab = true;
  passes(1);
  keys.tab = false;
  passes(1);
  EXPECT_EQ(calls(), Calls{});
}

TEST_F(Watcher, WithoutTheGameInFrontOnlyTheGameChecksAreMade) {
  status(LiveStatusKind::InGame);
  title = "Terminal";
  passes(1);
  EXPECT_EQ(watcher->idlePassesAhead(), 7u);
  watcher->skip(7);
  title = kGameWindowTitle;
  passes(1); // the next game check sees the game in front
  EXPECT_EQ(titleReads, 2);
  EXPECT_TRUE(watcher->gameFocused());
  EXPECT_EQ(watcher->idlePassesAhead(), 0u) << "keys are read on every pass now";

  keys.tab = true;
  passes(1);
  title = "Terminal"; // another window in front while Tab is held
  while (watcher->idlePassesAhead() == 0 && titleReads < 3)
    passes(1);
  EXPECT_FALSE(watcher->gameFocused());
  EXPECT_EQ(watcher->idlePassesAhead(), 7u);
  EXPECT_EQ(calls(), (Calls{"create", "clickable", "click-through"}))
      << "nothing is left held when the passes are slept through";
}

TEST(StepAside, AWindowWhoseVisibilityCannotBeReadIsLeftAsItIs) {
  FakeWindow window;
  window.made = true;
  window.visible = std::nullopt;
  bool shownBefore = true;
  stepAside(window, shownBefore);
  EXPECT_EQ(window.calls, Calls{});
  EXPECT_TRUE(shownBefore) << "what was known before is kept";
  window.made = false;
  stepBack(window, shownBefore);
  EXPECT_EQ(window.calls, Calls{}) << "closed meanwhile: nothing to show";
  EXPECT_FALSE(shownBefore);
}

TEST(Toggle, ShowsHidesAndLeavesAMissingWindow) {
  FakeWindow window;
  toggle(window);
  EXPECT_EQ(window.calls, Calls{});
  window.made = true;
  window.visible = std::nullopt; // unknown: shown
  toggle(window);
  EXPECT_EQ(window.calls, (Calls{"click-through", "show"}));
  toggle(window);
  EXPECT_EQ(window.calls, (Calls{"click-through", "show", "hide"}));
}

} // namespace
} // namespace dravine::overlay
