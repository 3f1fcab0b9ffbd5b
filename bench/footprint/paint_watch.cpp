// Watches an X screen from the moment it starts and keeps every frame that differs from the one
// before, each as a PPM file named by the CLOCK_MONOTONIC time it was seen at (nanoseconds), so
// that a script can tell afterwards when a window first painted what.
// usage: paint_watch DIR SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kInterval = std::chrono::milliseconds(10);
constexpr int kMaxFrames = 80; // a runaway animation must not fill the disk

std::uint64_t hashOf(const XImage *image) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto *data = reinterpret_cast<const std::uint8_t *>(image->data);
  const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  for (std::size_t i = 0; i < size; i += 4)
    hash = (hash ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16)) * 1099511628211ull;
  return hash;
}

bool writePpm(const std::string &path, const XImage *image) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image->width) * 3);
  for (int y = 0; y < image->height; ++y) {
    const auto *line = reinterpret_cast<const std::uint8_t *>(image->data) +
                       static_cast<std::size_t>(y) * image->bytes_per_line;
    for (int x = 0; x < image->width; ++x) { // 32-bit BGRX, as a 24-bit Xvfb screen keeps it
      row[x * 3] = line[x * 4 + 2];
      row[x * 3 + 1] = line[x * 4 + 1];
      row[x * 3 + 2] = line[x * 4];
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paint_watch DIR SECONDS\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto duration = std::chrono::duration<double>(std::stod(argv[2]));
  Display *display = XOpenDisplay(nullptr);
  if (!display || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "paint_watch: no X display with shared memory images\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  XShmSegmentInfo shm{};
  XImage *image = XShmCreateImage(display, DefaultVisual(display, screen),
                                  DefaultDepth(display, screen), ZPixmap, nullptr, &shm,
                                  DisplayWidth(display, screen), DisplayHeight(display, screen));
  shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
                     IPC_CREAT | 0600);
  shm.shmaddr = image->data = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(display, &shm);
  shmctl(shm.shmid, IPC_RMID, nullptr); // gone with the last detach, however this ends

  std::printf("ready\n");
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + duration;
  std::uint64_t last = 0;
  int frames = 0;
  while (std::chrono::steady_clock::now() < end && frames < kMaxFrames) {
    const auto seen = std::chrono::steady_clock::now();
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    const std::uint64_t hash = hashOf(image);
    if (hash != last) {
      last = hash;
      const auto ns =
          std::chrono::duration_cast<std::chrono::nanoseconds>(seen.time_since_epoch()).count();
      if (!writePpm(dir + "/" + std::to_string(ns) + ".ppm", image)) {
        std::fprintf(stderr, "paint_watch: cannot write to %s\n", dir.c_str());
        return 1;
      }
      ++frames;
    }
    std::this_thread::sleep_until(seen + kInterval);
  }
  XShmDetach(display, &shm);
  shmdt(shm.shmaddr);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
