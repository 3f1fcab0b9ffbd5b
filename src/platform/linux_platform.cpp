// platform.h first: X11 defines macros (Status among them) that would break it.
#include "platform/platform.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dravine::platform {

std::optional<std::filesystem::path> userDataFolder() {
  const char *dir = g_get_user_data_dir();
  if (!dir || !*dir) return std::nullopt;
  std::filesystem::path path(dir);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path temporaryFolder() { return std::filesystem::path(g_get_tmp_dir()); }

std::string currentUserId() { return std::to_string(::geteuid()); }

Result<void> makePrivateFolder(const std::filesystem::path &folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return {};
  if (errno != EEXIST) return fail(ErrorKind::File, {std::strerror(errno)});
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return fail(ErrorKind::File, {std::strerror(errno)});
  if (!S_ISDIR(info.st_mode)) return fail(ErrorKind::Refused, {"it is not a folder"});
  if (info.st_uid != ::geteuid()) return fail(ErrorKind::Refused, {"it belongs to another user"});
  if ((info.st_mode & 077) != 0) return fail(ErrorKind::Refused, {"other users may open it"});
  return {};
}

// A message or body may be 16 MiB. Once such a block is freed glibc raises its mmap threshold
// and keeps later ones in its arenas: a few large messages left the host 85 MiB bigger for
// good. Fixing the threshold hands every large block back when it is freed.
void returnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

InstanceLock lockInstanceFile(const std::filesystem::path &file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return InstanceLock::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock::Acquired; // fd kept open
  int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? InstanceLock::HeldByAnother : InstanceLock::Unavailable;
}

namespace {

std::optional<std::string> windowTitle(Display *display, Window window) {
  Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    std::string title(reinterpret_cast<char *>(data), count);
    XFree(data);
    if (type == utf8) return title;
  }
  char *name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    std::string title(name);
    XFree(name);
    return title;
  }
  return std::nullopt;
}

std::vector<Window> managedWindows(Display *display) {
  std::vector<Window> out;
  Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 65536, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data) {
    auto *windows = reinterpret_cast<Window *>(data);
    out.assign(windows, windows + count);
    XFree(data);
  }
  return out;
}

// Without a window manager there is no client list: walk the tree instead.
void collectTopLevel(Display *display, Window window, int depth, std::vector<Window> &out) {
  Window root = 0, parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    if (depth < 2) collectTopLevel(display, children[i], depth + 1, out);
  }
  if (children) XFree(children);
}

void sendActivate(Display *display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2; // from a pager: not subject to focus-stealing prevention
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

} // namespace

bool bringWindowToFront(const std::string &title) {
  Display *display = XOpenDisplay(nullptr);
  if (!display) return false;
  std::vector<Window> candidates = managedWindows(display);
  bool managed = !candidates.empty();
  if (!managed) collectTopLevel(display, DefaultRootWindow(display), 0, candidates);
  // GTK also names its hidden leader window after the title: take the largest match.
  std::optional<Window> best;
  long bestArea = -1;
  for (Window window : candidates) {
    auto name = windowTitle(display, window);
    if (!name || *name != title) continue;
    XWindowAttributes attributes{};
    long area = XGetWindowAttributes(display, window, &attributes)
                    ? static_cast<long>(attributes.width) * attributes.height
                    : 0;
    if (area > bestArea) {
      best = window;
      bestArea = area;
    }
  }
  if (best) {
    // Mapping restores a minimized window; the activation request raises and focuses it.
    XMapRaised(display, *best);
    if (managed)
      sendActivate(display, *best);
    else
      XSetInputFocus(display, *best, RevertToParent, CurrentTime);
  }
  XFlush(display);
  XCloseDisplay(display);
  return best.has_value();
}

std::optional<std::string> readSmallRegularFile(const std::filesystem::path &file,
                                                std::size_t maxBytes) {
  // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> out;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) <= maxBytes) {
    // One byte more than allowed tells a file that grew since fstat.
    std::string text(maxBytes + 1, '\0');
    std::size_t got = 0;
    for (;;) {
      ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      got += static_cast<std::size_t>(n);
      if (n == 0 || got == text.size()) {
        if (got <= maxBytes) out = text.substr(0, got);
        break;
      }
    }
  }
  ::close(fd);
  return out;
}

namespace {

std::optional<std::string> readWhole(const std::string &file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

std::optional<std::string> readLink(const std::string &link) {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool isWindowsAbsolute(const std::string &path) {
  if (!path.empty() && path[0] == '\\') return true;
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

// A program named with a path (as Wine and most launchers do) says where it lives; a bare
// name does not, so the kernel's link to the executable answers instead.
std::optional<std::filesystem::path> executableFolder(const std::string &procDir,
                                                      const std::string &program) {
  std::size_t cut = program.find_last_of("/\\");
  if (cut != std::string::npos) {
    std::string folder = cut == 0 ? program.substr(0, 1) : program.substr(0, cut);
    if (folder[0] == '/' || isWindowsAbsolute(folder)) return std::filesystem::path(folder);
    auto cwd = readLink(procDir + "/cwd");
    if (!cwd) return std::nullopt;
    return std::filesystem::path(*cwd) / folder;
  }
  auto exe = readLink(procDir + "/exe");
  if (!exe) return std::nullopt;
  std::filesystem::path path(*exe);
  if (!path.has_parent_path()) return std::nullopt;
  return path.parent_path();
}

} // namespace

std::optional<std::vector<ProcessInfo>> listProcesses() {
  DIR *proc = ::opendir("/proc");
  if (!proc) return std::nullopt;
  std::vector<ProcessInfo> out;
  const uid_t user = ::geteuid();
  while (dirent *entry = ::readdir(proc)) {
    const char *name = entry->d_name;
    if (!*name || std::strspn(name, "0123456789") != std::strlen(name)) continue;
    std::string dir = std::string("/proc/") + name;
    // Checked before anything of the process is read: another user's process could hold
    // up the read of its arguments.
    struct stat owner {};
    if (::stat(dir.c_str(), &owner) != 0 || owner.st_uid != user) continue;
    auto cmdline = readWhole(dir + "/cmdline");
    if (!cmdline || cmdline->empty()) continue; // kernel threads and zombies have none
    ProcessInfo info;
    std::size_t start = 0;
    while (start < cmdline->size()) {
      std::size_t end = cmdline->find('\0', start);
      if (end == std::string::npos) end = cmdline->size();
      info.arguments.push_back(cmdline->substr(start, end - start));
      start = end + 1;
    }
    info.executableName = programBaseName(info.arguments[0]);
    info.executableFolder = executableFolder(dir, info.arguments[0]);
    out.push_back(std::move(info));
  }
  ::closedir(proc);
  return out;
}

} // namespace dravine::platform
