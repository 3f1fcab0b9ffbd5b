#include "common/log.h"

#include <unistd.h>

#include <ctime>
#include <memory>
#include <mutex>

#include "platform/platform.h"

namespace dravine {

std::string logLine(std::string_view tag, std::chrono::system_clock::time_point when,
                    std::string_view text) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  const std::tm local = platform::localCalendarTime(t);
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

namespace {
std::mutex sinkLock;
std::shared_ptr<const LogSink> sink;

void emit(std::string_view tag, std::string_view text) {
  std::string line = logLine(tag, std::chrono::system_clock::now(), text);
  std::shared_ptr<const LogSink> current;
  {
    std::lock_guard lock(sinkLock);
    current = sink;
  }
  if (current)
    (*current)(line);
  else
    writeStderr(line);
}
} // namespace

void setLogSinkForTests(LogSink newSink) {
  std::lock_guard lock(sinkLock);
  sink = newSink ? std::make_shared<const LogSink>(std::move(newSink)) : nullptr;
}

void hostLog(std::string_view text) { emit("bridge", text); }

void commandLog(std::string_view label, const Result<std::string> &outcome) {
  std::string text(label);
  if (outcome)
    text.append(": ").append(*outcome);
  else
    text.append(" failed: ").append(outcome.error().text());
  emit("import", text);
}

} // namespace dravine
