#include "log.h"

#include <unistd.h>

#include <ctime>

namespace dravine {

std::string logLine(std::string_view tag, std::chrono::system_clock::time_point when,
                    std::string_view text) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
  std::string line;
  line.reserve(text.size() + 24);
  line.append("[").append(tag).append(" ").append(clock).append("] ").append(text).append("\n");
  return line;
}

void writeStderr(std::string_view text) {
  [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

void hostLog(std::string_view text) {
  writeStderr(logLine("bridge", std::chrono::system_clock::now(), text));
}

}  // namespace dravine
