// The platform layer's parts that are the same on every system.
#include <algorithm>

#include "platform/desktop.h"
#include "platform/platform.h"

namespace dravine::platform {

std::string programBaseName(const std::string &program) {
  std::size_t cut = program.find_last_of("/\\");
  return cut == std::string::npos ? program : program.substr(cut + 1);
}

std::string firstUtf16Units(std::string_view text, std::size_t units) {
  std::size_t used = 0, i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    const std::size_t cost = length == 4 ? 2 : 1; // a surrogate pair beyond the BMP
    if (used + cost > units) break;
    used += cost;
    i += length;
  }
  return std::string(text.substr(0, std::min(i, text.size())));
}

} // namespace dravine::platform
