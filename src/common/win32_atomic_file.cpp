// The Win32 side of atomic files: the same guarantees as the POSIX side, through the calls
// Windows has for them (a new file or nothing, a flush to disk, a replacing move).
#include <windows.h>

#include "common/atomic_file.h"
#include "common/win32_text.h"

namespace dravine {

namespace {

std::unexpected<Error> systemFailure(DWORD error) {
  return fail(ErrorKind::File, {win32::errorText(error)});
}

Result<void> writeAndFlush(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    DWORD n = 0;
    if (!WriteFile(file, text.data(), chunk, &n, nullptr)) return systemFailure(GetLastError());
    text.remove_prefix(n);
  }
  if (!FlushFileBuffers(file)) return systemFailure(GetLastError());
  return {};
}

// A new file of our own, never one that was there before: whatever is in its place (a stale
// temporary file, a link, which is removed itself and not followed) goes before one more try.
HANDLE createExclusively(const std::filesystem::path &file) {
  auto create = [&] {
    return CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  };
  HANDLE handle = create();
  if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  if (!DeleteFileW(file.c_str())) return INVALID_HANDLE_VALUE;
  return create();
}

} // namespace

Result<void> writeFileAtomically(const std::filesystem::path &target, std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return fail(ErrorKind::File, {ec.message()});
  const std::filesystem::path tmp = temporarySibling(target);
  HANDLE file = createExclusively(tmp);
  if (file == INVALID_HANDLE_VALUE) return systemFailure(GetLastError());
  Result<void> written = writeAndFlush(file, text);
  if (!CloseHandle(file) && written) written = systemFailure(GetLastError());
  if (written &&
      !MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    written = systemFailure(GetLastError());
  if (!written) DeleteFileW(tmp.c_str());
  return written;
}

Result<bool> renameWithoutReplacing(const std::filesystem::path &from,
                                    const std::filesystem::path &to) {
  // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing name.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    return fail(ErrorKind::NotFound, {win32::errorText(error)});
  return systemFailure(error);
}

Result<std::string> readWholeFile(const std::filesystem::path &file) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return systemFailure(GetLastError());
  std::string out;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      return systemFailure(error);
    }
    if (n == 0) break;
    out.append(buffer, n);
  }
  CloseHandle(handle);
  return out;
}

} // namespace dravine
