#include "overlay/watcher.h"

#include <boost/asio/strand.hpp>

#include <utility>

#include "common/log.h"
#include "common/runtime.h"

namespace dravine::overlay {

namespace asio = boost::asio;

void followStatus(OverlayWindow &window, LiveStatusKind status) {
  switch (status) {
  case LiveStatusKind::NoGame:
    if (window.exists()) window.close();
    return;
  case LiveStatusKind::InGame:
    // Checked here, on the UI thread: a creation posted earlier may have made it by now.
    if (window.exists() || !window.configured()) return;
    if (Result<void> made = window.create(); !made)
      hostLog(LogArea::Overlay, "could not make the window: " + made.error().text());
    return;
  default:
    if (!window.exists()) return;
    if (std::optional<bool> visible = window.isVisible(); visible && *visible) window.hide();
    return;
  }
}

void toggle(OverlayWindow &window) {
  if (!window.exists()) return;
  if (std::optional<bool> visible = window.isVisible(); visible && *visible) {
    window.hide();
    return;
  }
  window.setClickThrough(true); // the game keeps the mouse until Tab is held
  window.show();
}

void stepAside(OverlayWindow &window, bool &shownBefore) {
  if (!window.exists()) return;
  std::optional<bool> visible = window.isVisible();
  if (!visible) return;
  shownBefore = *visible;
  if (*visible) window.hide();
}

void stepBack(OverlayWindow &window, bool &shownBefore) {
  if (!std::exchange(shownBefore, false) || !window.exists()) return;
  window.setClickThrough(true);
  window.show();
}

OverlayWatcher::OverlayWatcher(WatcherSetup setup) : setup_(std::move(setup)) {}

void OverlayWatcher::pass() {
  if (tick_ % kPassesPerGameCheck == 0) {
    const LiveStatusKind status = setup_.bridge->snapshotState().liveStatus.kind;
    const bool wasFocused = gameFocused_;
    // The title matters only for a running game: no display request without one.
    gameFocused_ = status == LiveStatusKind::InGame && setup_.foregroundTitle() == kGameWindowTitle;
    // Outside a game the same status again finds nothing to do: the window was closed or
    // hidden the first time, and only a running game makes or shows it. A running game makes
    // it again should it have been closed meanwhile.
    if (status == LiveStatusKind::InGame || posted_ != status) {
      posted_ = status;
      setup_.postToUi([window = setup_.window, status, aside = shownBeforeAside_] {
        followStatus(*window, status);
        if (status != LiveStatusKind::InGame) *aside = false; // the next game starts hidden
      });
    }
    // An always-on-top overlay would float over the browser or our own window the player
    // turned to: it stays with the game.
    const bool leaves = wasFocused && !gameFocused_;
    const bool returns = !wasFocused && gameFocused_ && stepAsidePosted_;
    if (status == LiveStatusKind::InGame && (leaves || returns)) {
      stepAsidePosted_ = leaves;
      setup_.postToUi([window = setup_.window, aside = shownBeforeAside_, back = returns] {
        back ? stepBack(*window, *aside) : stepAside(*window, *aside);
      });
    }
    if (status != LiveStatusKind::InGame) stepAsidePosted_ = false;
  }
  ++tick_;

  // Keys are read only while the game is in front; otherwise none counts as held.
  const platform::HeldKeys keys = gameFocused_ ? setup_.heldKeys() : platform::HeldKeys{};
  const bool hotkey = keys.control && keys.shift && keys.v;
  if (hotkey && !hotkeyDown_) setup_.postToUi([window = setup_.window] { toggle(*window); });
  hotkeyDown_ = hotkey; // once per press, not again while the keys stay down

  const bool tab = keys.tab;
  if (tab != tabHeld_) {
    tabHeld_ = tab;
    setup_.postToUi([window = setup_.window, tab] {
      if (window->exists()) window->setClickThrough(!tab);
    });
  }
}

std::uint32_t OverlayWatcher::idlePassesAhead() const {
  // A pass without the game in front leaves the hotkey and Tab released, so the passes up to
  // the next game check find nothing to do.
  if (gameFocused_) return 0;
  return (kPassesPerGameCheck - tick_ % kPassesPerGameCheck) % kPassesPerGameCheck;
}

asio::awaitable<void> OverlayWatcher::run() {
  for (;;) {
    try {
      pass();
    } catch (...) {
      hostLog(LogArea::Overlay, "pass failed (" + caughtException().text() + ")");
    }
    // Waking 20 times a second costs more than the pass itself: without a game in front the
    // watcher wakes only for the game checks.
    const std::uint32_t idle = idlePassesAhead();
    skip(idle);
    co_await sleepFor(setup_.period * (idle + 1));
  }
}

namespace {
// The frame holds the watcher for as long as it runs.
asio::awaitable<void> watch(std::shared_ptr<OverlayWatcher> watcher) { co_await watcher->run(); }
} // namespace

void startOverlayWatcher(asio::any_io_executor executor, WatcherSetup setup) {
  startTask(asio::make_strand(executor), LogArea::Overlay, "watcher",
            watch(std::make_shared<OverlayWatcher>(std::move(setup))));
}

} // namespace dravine::overlay
