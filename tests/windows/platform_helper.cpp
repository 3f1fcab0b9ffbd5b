// Plays the other process in the Win32 platform tests: one that holds the instance lock, one
// with a window, or (under any other arguments) a League Client that only waits.
#include <windows.h>
// After windows.h, which it stands on.
#include <shellapi.h>

#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

constexpr DWORD kLifetimeMs = 60'000; // the test ends it sooner

int holdLock(const wchar_t *file, const wchar_t *ready) {
  const auto lock = dravine::platform::lockInstanceFile(file);
  std::ofstream(std::filesystem::path(ready))
      << (lock == dravine::platform::InstanceLock::Acquired ? "acquired" : "refused");
  Sleep(kLifetimeMs);
  return 0;
}

int showWindow(const wchar_t *title) {
  WNDCLASSW type{};
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"DravineTestWindow";
  RegisterClassW(&type);
  HWND window = CreateWindowExW(0, type.lpszClassName, title, WS_OVERLAPPEDWINDOW, 10, 10, 320, 200,
                                nullptr, nullptr, type.hInstance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWMINIMIZED);
  SetTimer(window, 1, kLifetimeMs, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageW(&message);
  }
  return 0;
}

} // namespace

int main() {
  int count = 0;
  wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring mode = count > 1 ? arguments[1] : L"";
  if (mode == L"lock" && count == 4) return holdLock(arguments[2], arguments[3]);
  if (mode == L"window" && count == 3) return showWindow(arguments[2]);
  Sleep(kLifetimeMs);
  return 0;
}
