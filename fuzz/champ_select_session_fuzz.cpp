// Any JSON as the champion-select session: the reduction, the page's form of it, the log line.
#include "fuzz_support.h"
#include "lcu/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  if (size == 0) return 0;
  // The first byte picks the queue the game flow reported, the rest is the session.
  std::optional<std::int64_t> queueId;
  if (data[0] % 3 == 1) queueId = kRankedSoloDuoQueue;
  if (data[0] % 3 == 2) queueId = 450;
  auto session = parseJson(fuzz::asText(data + 1, size - 1));
  if (!session) return 0;
  ChampSelect reduced = lcu::reduceSession(*session, queueId);
  FUZZ_CHECK(reduced.isRankedSoloDuo == (queueId == kRankedSoloDuoQueue));
  FUZZ_CHECK(parseJson(dumpJson(toJson(reduced))).has_value());
  (void)lcu::sessionLogText(reduced);
  (void)lcu::findOwnAction(*session, "pick");
  (void)lcu::findOwnAction(*session, "ban");
  (void)lcu::collectBans(*session, "myTeamBans");
  return 0;
}
