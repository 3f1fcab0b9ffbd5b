// The game-flow session: the queue id the phase handler takes from it, and the lenient readers
// the connector uses on every object from the client.
#include "common/json_read.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  auto session = parseJson(fuzz::asText(data, size));
  if (!session) return 0;
  if (const Json *id = json_read::at(*session, "/gameData/queue/id")) {
    if (auto queue = json_read::integer(*id)) FUZZ_CHECK(id->is_number_integer());
  }
  (void)json_read::textAt(*session, "phase");
  (void)json_read::booleanAt(*session, "isSpectating");
  (void)json_read::integerAt(*session, "gameId", -1);
  if (const Json *game = json_read::at(*session, "/gameData")) {
    (void)json_read::integerAt(*game, "gameId");
    (void)json_read::textAt(*game, "gameName");
  }
  (void)dumpJson(*session);
  return 0;
}
