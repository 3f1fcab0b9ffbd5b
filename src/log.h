// The host's log lines: standard error only, one line per message.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace dravine {

// "[bridge HH:MM:SS] text" on standard error, local time; write failures are ignored.
void hostLog(std::string_view text);
std::string logLine(std::string_view tag, std::chrono::system_clock::time_point when,
                    std::string_view text);
// Writes the text as one write call, so lines from different threads stay whole.
void writeStderr(std::string_view text);

}  // namespace dravine
