// Calendar time, the one place the C library's thread-safe conversions differ by system.
#pragma once
#include <ctime>

namespace dravine {

// The calendar time of `t` in the user's time zone, and in UTC.
std::tm localCalendarTime(std::time_t t);
std::tm utcCalendarTime(std::time_t t);

} // namespace dravine
