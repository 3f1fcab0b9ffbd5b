// The match and LP journals as a crash, a full disk or another program may have left them.
#include "bridge/match_history.h"
#include "fuzz_support.h"
#include "journal/journal_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  fuzz::silenceLogs();
  const auto &file = fuzz::writeScratch("journal.json", fuzz::asText(data, size));
  // What was read is what would be written back, and reads back the same.
  for (const StoredMatch &match : journal::readMatchJournal(file)) {
    auto again = storedMatchFromJson(parseJson(dumpJson(toJson(match))).value());
    FUZZ_CHECK(again && *again == match);
  }
  for (const LpPoint &point : journal::readLpJournal(file)) {
    auto again = lpPointFromJson(parseJson(dumpJson(toJson(point))).value());
    FUZZ_CHECK(again && *again == point);
  }
  return 0;
}
