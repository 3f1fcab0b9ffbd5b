#include "common/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace dravine {

namespace {

std::unexpected<Error> systemFailure(int error) {
  return fail(ErrorKind::File, {std::system_category().message(error)});
}

// Writes the whole text, then makes sure it is on disk: the rename after this makes it the
// file of record.
Result<void> writeAndSync(int fd, std::string_view text) {
  const char *data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return systemFailure(errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return systemFailure(errno);
  return {};
}

// A new file of our own, never one that was there before: a symlink planted in its place is
// not followed, and a stale temporary file left by a crash is removed (the link itself, not
// what it points to) before one more try. Returns -1 with errno set.
int createExclusively(const std::filesystem::path &file) {
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(file.c_str(), flags, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  if (::unlink(file.c_str()) != 0) return -1;
  return ::open(file.c_str(), flags, 0644);
}

} // namespace

Result<void> writeFileAtomically(const std::filesystem::path &target, std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return fail(ErrorKind::File, {ec.message()});
  const std::filesystem::path tmp = temporarySibling(target);
  int fd = createExclusively(tmp);
  if (fd < 0) return systemFailure(errno);
  Result<void> written = writeAndSync(fd, text);
  if (::close(fd) != 0 && written) written = systemFailure(errno);
  if (written && ::rename(tmp.c_str(), target.c_str()) != 0) written = systemFailure(errno);
  if (!written) ::unlink(tmp.c_str());
  return written;
}

Result<bool> renameWithoutReplacing(const std::filesystem::path &from,
                                    const std::filesystem::path &to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int error = errno;
  // File systems without the flag: a second name, then the first one goes.
  if (error == EINVAL || error == ENOSYS) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    error = errno;
  }
  if (error == EEXIST) return false;
  std::error_code ignored;
  if (error == ENOENT && !std::filesystem::exists(std::filesystem::symlink_status(from, ignored)))
    return fail(ErrorKind::NotFound, {std::system_category().message(error)});
  return systemFailure(error);
}

Result<std::string> readWholeFile(const std::filesystem::path &file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return systemFailure(errno);
  std::string out;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      return systemFailure(error);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

} // namespace dravine
