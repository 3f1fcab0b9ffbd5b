// What every fuzz target shares: quiet logs and a scratch file for readers that take a path.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/log.h"

namespace dravine::fuzz {

inline std::string_view asText(const std::uint8_t *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

// Millions of inputs would otherwise each write a log line.
inline void silenceLogs() {
  static const bool silenced = [] {
    setLogSinkForTests([](std::string_view) {});
    return true;
  }();
  (void)silenced;
}

// One file per process, rewritten for every input, in memory where the system has a tmpfs:
// on ext4 a file truncated and written again is flushed to disk at close, which held the file
// readers to a few hundred runs a second. The readers still open, check and read a real file.
inline const std::filesystem::path &scratchFile(const char *name) {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const char *base = std::getenv("TMPDIR");
    std::filesystem::path root =
        std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
        : base && *base ? std::filesystem::path(base)
                        : std::filesystem::path("/tmp");
    std::filesystem::path path = root / ("dravine-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    // A normal end takes the folder along; a finding keeps its input under build/fuzz anyway.
    static const std::filesystem::path removed = path;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return path;
  }();
  static const std::filesystem::path file = folder / name;
  return file;
}

inline const std::filesystem::path &writeScratch(const char *name, std::string_view text) {
  const std::filesystem::path &file = scratchFile(name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return file;
}

// A broken promise of the code under test: libFuzzer keeps the input that led here.
#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);          \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)

} // namespace dravine::fuzz
