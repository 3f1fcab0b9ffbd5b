// The Win32 side of the desktop: the window in front and the keys held, asked of the system
// each time (there is no connection to keep).
#include <windows.h>

#include "common/utf8.h"
#include "common/win32_text.h"
#include "platform/desktop.h"

namespace dravine::platform {

struct Desktop::Impl {};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}
Desktop::~Desktop() = default;

std::string Desktop::foregroundTitle() {
  HWND window = GetForegroundWindow();
  if (!window) return {};
  wchar_t title[256];
  const int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
  if (length <= 0) return {};
  return replaceInvalidUtf8(win32::narrow(std::wstring_view(title, static_cast<size_t>(length))));
}

HeldKeys Desktop::heldKeys() {
  auto down = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
  return HeldKeys{down(VK_CONTROL), down(VK_SHIFT), down('V'), down(VK_TAB)};
}

} // namespace dravine::platform
