#include "overlay/watcher.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "common/log.h"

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
      writeStderr("[overlay] could not make the window: " + made.error().text() + "\n");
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

OverlayWatcher::OverlayWatcher(WatcherSetup setup) : setup_(std::move(setup)) {}

void OverlayWatcher::pass() {
  if (tick_ % kPassesPerGameCheck == 0) {
    const LiveStatusKind status = setup_.bridge->snapshotState().liveStatus.kind;
    // The title matters only for a running game: no display request without one.
    gameFocused_ = status == LiveStatusKind::InGame && setup_.foregroundTitle() == kGameWindowTitle;
    setup_.postToUi([window = setup_.window, status] { followStatus(*window, status); });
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

asio::awaitable<void> OverlayWatcher::run() {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  for (;;) {
    try {
      pass();
    } catch (...) {
      hostLog("overlay: pass failed (" + caughtException().text() + ")");
    }
    timer.expires_after(setup_.period);
    co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
  }
}

void startOverlayWatcher(asio::any_io_executor executor, WatcherSetup setup) {
  auto watcher = std::make_shared<OverlayWatcher>(std::move(setup));
  asio::co_spawn(
      asio::make_strand(executor),
      [watcher]() -> asio::awaitable<void> { co_await watcher->run(); }, asio::detached);
}

} // namespace dravine::overlay
