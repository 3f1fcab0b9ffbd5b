// A duration as the log and the error texts write it.
#pragma once
#include <chrono>
#include <string>

namespace dravine {

// Whole seconds as "2 s", anything else in milliseconds: "1500 ms".
std::string durationText(std::chrono::milliseconds value);

} // namespace dravine
