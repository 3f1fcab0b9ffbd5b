// The desktop the overlay floats over: which window is in front, which keys are held.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace dravine::platform {

// The keys the overlay answers to, as they are at the moment of asking.
struct HeldKeys {
  bool control = false; // either Ctrl key
  bool shift = false;   // either Shift key
  bool v = false;
  bool tab = false;
};

// A connection of its own to the display, made on first use and made again after the display
// went away. Safe from any thread; without a display every answer is empty.
class Desktop {
public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop &) = delete;
  Desktop &operator=(const Desktop &) = delete;

  // The title of the window in front, cut as a 256-unit UTF-16 buffer would hold it (255 units
  // and the terminator), invalid text replaced. Empty when no window is in front.
  std::string foregroundTitle();
  HeldKeys heldKeys();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

// At most `units` UTF-16 code units of valid UTF-8 text, never splitting a character.
std::string firstUtf16Units(std::string_view text, std::size_t units);

} // namespace dravine::platform
