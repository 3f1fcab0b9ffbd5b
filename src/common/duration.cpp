#include "common/duration.h"

namespace dravine {

std::string durationText(std::chrono::milliseconds value) {
  if (value.count() % 1000 == 0) return std::to_string(value.count() / 1000) + " s";
  return std::to_string(value.count()) + " ms";
}

} // namespace dravine
