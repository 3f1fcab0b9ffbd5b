#include "common/calendar.h"

namespace dravine {

// Windows has the C11 forms with their arguments swapped, POSIX the _r forms.
std::tm localCalendarTime(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  localtime_s(&out, &t);
#else
  localtime_r(&t, &out);
#endif
  return out;
}

std::tm utcCalendarTime(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  gmtime_s(&out, &t);
#else
  gmtime_r(&t, &out);
#endif
  return out;
}

} // namespace dravine
