// The host's log lines: standard error only, one line per message.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace dravine {

// The part of the host a background line comes from; its name leads the line's text.
enum class LogArea {
  Bridge,      // "bridge"
  ChampSelect, // "champ select"
  Dev,         // "dev": what only the development build says
  History,     // "history"
  Lcu,         // "lcu"
  Live,        // "live"
  Net,         // "net"
  Overlay,     // "overlay"
  Pack,        // "pack"
  Ranked,      // "ranked"
  Roster,      // "roster"
  Shell,       // "shell"
  Start,       // "start"
  Tls,         // "tls"
};
std::string_view logAreaName(LogArea area);

// The one log call of the background tasks: "[bridge HH:MM:SS] area: text" on standard error,
// local time; write failures are ignored.
void hostLog(LogArea area, std::string_view text);
// A failure kept as the state's `lastError`: "[bridge HH:MM:SS] ERROR " + text.
void errorLog(std::string_view text);
// A defect the program cannot run past (a build input that does not read): logged as
// "[bridge HH:MM:SS] fatal: area: text", then the process aborts.
[[noreturn]] void fatalLog(LogArea area, std::string_view text);
// The commands that act in the League Client: "[import HH:MM:SS] label: " + the outcome's
// text for a success, "[import HH:MM:SS] label failed: " + the error's text otherwise.
void commandLog(std::string_view label, const Result<std::string> &outcome);

// One line as written: "[tag HH:MM:SS] text\n".
std::string logLine(std::string_view tag, std::chrono::system_clock::time_point when,
                    std::string_view text);

// Tests read the log lines instead of standard error: while a sink is set, every line of the
// calls above (with its prefix and line break) goes to it. An empty function restores stderr.
using LogSink = std::function<void(std::string_view line)>;
void setLogSinkForTests(LogSink sink);

} // namespace dravine
