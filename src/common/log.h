// The host's log lines: standard error only, one line per message.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace dravine {

// "[bridge HH:MM:SS] text" on standard error, local time; write failures are ignored.
void hostLog(std::string_view text);
std::string logLine(std::string_view tag, std::chrono::system_clock::time_point when,
                    std::string_view text);
// The commands that act in the League Client: "[import HH:MM:SS] label: " + the outcome's
// text for a success, "[import HH:MM:SS] label failed: " + the error's text otherwise.
void commandLog(std::string_view label, const Result<std::string> &outcome);
// Writes the text as one write call, so lines from different threads stay whole.
void writeStderr(std::string_view text);

// Tests read the log lines instead of standard error: while a sink is set, every line of
// `hostLog` and `commandLog` (with its prefix and line break) goes to it. An empty function
// restores stderr.
using LogSink = std::function<void(std::string_view line)>;
void setLogSinkForTests(LogSink sink);

} // namespace dravine
