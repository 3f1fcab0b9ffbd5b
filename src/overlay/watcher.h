// The overlay watcher: makes, hides and closes the overlay window as the game comes and goes,
// hides it while another window is in front of the game, toggles it with Ctrl+Shift+V while the
// game is in front and lets the mouse through to the game except while Tab is held.
#pragma once
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bridge/bridge.h"
#include "common/result.h"
#include "platform/desktop.h"

namespace dravine::overlay {

inline constexpr const char *kOverlayLabel = "overlay";
// Exact and case-sensitive: a title with more or other text is not the game.
inline constexpr const char *kGameWindowTitle = "League of Legends (TM) Client";
inline constexpr std::uint32_t kPassesPerGameCheck = 8;

// The overlay window's operations, called on the UI thread only.
class OverlayWindow {
public:
  virtual ~OverlayWindow() = default;
  // Whether the configuration has the overlay window at all.
  virtual bool configured() const = 0;
  virtual bool exists() const = 0;
  // From its configuration entry, hidden; nothing when it exists already.
  virtual Result<void> create() = 0;
  // Nothing when the visibility cannot be read.
  virtual std::optional<bool> isVisible() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void close() = 0;
  virtual void setClickThrough(bool ignoreMouse) = 0;
};

// What the window does for the game's status: made for a running game, closed when the game
// is gone, hidden otherwise. Runs on the UI thread.
void followStatus(OverlayWindow &window, LiveStatusKind status);
// The hotkey: a visible window hides; otherwise it lets the mouse through, then shows. Runs on
// the UI thread.
void toggle(OverlayWindow &window);
// Another window came in front of the running game: a shown overlay hides and `shownBefore`
// keeps that it was shown. Runs on the UI thread.
void stepAside(OverlayWindow &window, bool &shownBefore);
// The game is in front again: the overlay comes back as it was. Runs on the UI thread.
void stepBack(OverlayWindow &window, bool &shownBefore);

struct WatcherSetup {
  std::shared_ptr<Bridge> bridge;
  std::function<std::string()> foregroundTitle;
  std::function<platform::HeldKeys()> heldKeys;
  // Runs work on the UI thread, in order with its other work.
  std::function<void(std::function<void()>)> postToUi;
  // Touched only inside the work posted to the UI thread.
  std::shared_ptr<OverlayWindow> window;
  std::chrono::milliseconds period{50};
};

class OverlayWatcher {
public:
  explicit OverlayWatcher(WatcherSetup setup);

  // One pass: the game check on every eighth, then the hotkey and Tab.
  void pass();
  // The passes before the next game check that would do nothing: all of them while the game
  // is not in front (no key counts then), none while it is.
  std::uint32_t idlePassesAhead() const;
  // Counts passes as made without making them.
  void skip(std::uint32_t passes) { tick_ += passes; }
  // Passes for ever, each followed by the period; idle passes are slept through.
  boost::asio::awaitable<void> run();

  bool gameFocused() const { return gameFocused_; }

private:
  WatcherSetup setup_;
  std::uint32_t tick_ = 0;
  // The status whose window work was last posted.
  std::optional<LiveStatusKind> posted_;
  bool gameFocused_ = false;
  // Whether the overlay was shown when the game went behind another window; touched only
  // inside the work posted to the UI thread.
  std::shared_ptr<bool> shownBeforeAside_ = std::make_shared<bool>(false);
  // Whether the last focus change posted was the game's going behind: only then does its
  // return have something to bring back.
  bool stepAsidePosted_ = false;
  bool hotkeyDown_ = false;
  bool tabHeld_ = false;
};

void startOverlayWatcher(boost::asio::any_io_executor executor, WatcherSetup setup);

} // namespace dravine::overlay
