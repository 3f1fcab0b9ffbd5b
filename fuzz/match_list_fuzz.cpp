// The client's list of the player's last games, merged into the stored journal the way the
// history sync does; what is saved must read back, or the next start would find the journal
// unreadable and keep it aside.
#include <set>

#include "common/json_read.h"
#include "fuzz_support.h"
#include "journal/games.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  auto answer = parseJson(fuzz::asText(data, size));
  if (!answer) return 0;
  const std::vector<StoredMatch> listed = journal::parseListedGames(*answer);
  const Json *games = json_read::at(*answer, "/games/games");
  FUZZ_CHECK(listed.size() <= (games && games->is_array() ? games->size() : 0));
  std::set<std::int64_t> listedIds;
  for (const StoredMatch &match : listed) {
    FUZZ_CHECK(match.gameMode != "PRACTICETOOL" && !match.opponent && match.opponentRule == 0);
    listedIds.insert(match.gameId);
  }

  journal::Merged merged = journal::mergeListedGames({}, listed);
  FUZZ_CHECK(merged.newGames == listedIds.size() && merged.matches.size() == listedIds.size());
  FUZZ_CHECK(merged.changed == !listed.empty());
  for (std::size_t i = 1; i < merged.matches.size(); ++i) {
    const StoredMatch &a = merged.matches[i - 1], &b = merged.matches[i];
    FUZZ_CHECK(a.gameCreation > b.gameCreation ||
               (a.gameCreation == b.gameCreation && a.gameId > b.gameId));
  }
  // The same answer again, as the next sync would see it, changes nothing.
  journal::Merged again = journal::mergeListedGames(merged.matches, listed);
  FUZZ_CHECK(!again.changed && again.newGames == 0 && again.matches == merged.matches);

  // The journal as saved reads back whole and the same.
  auto saved = parseJson(dumpJson(toJson(merged.matches)));
  FUZZ_CHECK(saved && saved->is_array() && saved->size() == merged.matches.size());
  for (std::size_t i = 0; i < merged.matches.size(); ++i) {
    auto read = storedMatchFromJson((*saved)[i]);
    FUZZ_CHECK(read && *read == merged.matches[i]);
  }
  for (const StoredMatch &match : merged.matches)
    (void)journal::needsOpponentSearch(match);
  return 0;
}
