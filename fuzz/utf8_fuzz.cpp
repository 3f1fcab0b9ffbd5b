// Text from outside: the strict check, the repair and the cut after a number of characters.
#include "common/utf8.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  std::string_view text = fuzz::asText(data, size);
  bool valid = isValidUtf8(text);
  std::string repaired = replaceInvalidUtf8(text);
  FUZZ_CHECK(isValidUtf8(repaired));
  FUZZ_CHECK(valid == (repaired == text));
  std::size_t count = size == 0 ? 0 : data[0] % 64;
  std::string cut = firstCharacters(text, count);
  FUZZ_CHECK(isValidUtf8(cut) && repaired.starts_with(cut));
  return 0;
}
