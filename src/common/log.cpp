#include "common/log.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

#include "common/calendar.h"

namespace dravine {

std::string_view logAreaName(LogArea area) {
  switch (area) {
  case LogArea::Bridge:
    return "bridge";
  case LogArea::ChampSelect:
    return "champ select";
  case LogArea::Dev:
    return "dev";
  case LogArea::History:
    return "history";
  case LogArea::Lcu:
    return "lcu";
  case LogArea::Live:
    return "live";
  case LogArea::Net:
    return "net";
  case LogArea::Overlay:
    return "overlay";
  case LogArea::Pack:
    return "pack";
  case LogArea::Ranked:
    return "ranked";
  case LogArea::Roster:
    return "roster";
  case LogArea::Shell:
    return "shell";
  case LogArea::Start:
    return "start";
  case LogArea::Tls:
    return "tls";
  }
  return "host";
}

std::string logLine(std::string_view tag, std::chrono::system_clock::time_point when,
                    std::string_view text) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  const std::tm local = localCalendarTime(t);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
  std::string line;
  line.reserve(text.size() + 24);
  line.append("[").append(tag).append(" ").append(clock).append("] ").append(text).append("\n");
  return line;
}

namespace {
std::mutex sinkLock;
std::shared_ptr<const LogSink> sink;

// One write call per line, so lines from different threads stay whole.
void emit(std::string_view tag, std::string_view text) {
  std::string line = logLine(tag, std::chrono::system_clock::now(), text);
  std::shared_ptr<const LogSink> current;
  {
    std::lock_guard lock(sinkLock);
    current = sink;
  }
  if (current)
    (*current)(line);
  else [[maybe_unused]]
    auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

std::string areaText(LogArea area, std::string_view text) {
  std::string out(logAreaName(area));
  out.append(": ").append(text);
  return out;
}
} // namespace

void setLogSinkForTests(LogSink newSink) {
  std::lock_guard lock(sinkLock);
  sink = newSink ? std::make_shared<const LogSink>(std::move(newSink)) : nullptr;
}

void hostLog(LogArea area, std::string_view text) { emit("bridge", areaText(area, text)); }

void errorLog(std::string_view text) { emit("bridge", "ERROR " + std::string(text)); }

void fatalLog(LogArea area, std::string_view text) {
  emit("bridge", "fatal: " + areaText(area, text));
  std::abort();
}

void commandLog(std::string_view label, const Result<std::string> &outcome) {
  std::string text(label);
  if (outcome)
    text.append(": ").append(*outcome);
  else
    text.append(" failed: ").append(outcome.error().text());
  emit("import", text);
}

} // namespace dravine
