// The account's answers as the ranked sync reads them: the summoner's Riot ID, the ranked
// stats, the end-of-game notification and the LP points logged from them. One document stands
// for all three; its "history" member for the LP journal as it was before.
#include <string_view>

#include "common/json_read.h"
#include "fuzz_support.h"
#include "journal/ranked.h"

namespace {

void checkTierPair(const dravine::TierPair &pair) {
  FUZZ_CHECK(pair.tier != "NA" && pair.tier != "NONE");
  FUZZ_CHECK(!pair.tier.empty() || pair.division.empty());
  FUZZ_CHECK(pair.division.find("NA") == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  auto answer = parseJson(fuzz::asText(data, size));
  if (!answer) return 0;

  if (auto riotId = journal::riotIdFrom(*answer)) {
    // The game name first, then the tag line after a '#' when there is one.
    const std::string gameName = answer->at("gameName").get<std::string>();
    const auto tagLine = json_read::textAt(*answer, "tagLine");
    FUZZ_CHECK(!gameName.empty());
    FUZZ_CHECK(*riotId == (tagLine && !tagLine->empty() ? gameName + "#" + *tagLine : gameName));
  }

  AccountSummary account;
  account.ranked = journal::rankedListFrom(*answer);
  FUZZ_CHECK(account.ranked.size() <= 2);
  for (std::size_t i = 0; i < account.ranked.size(); ++i) {
    const RankedEntry &entry = account.ranked[i];
    FUZZ_CHECK(entry.queue == journal::kSoloDuoQueue || entry.queue == journal::kFlexQueue);
    if (i == 1)
      FUZZ_CHECK(entry.queue == journal::kFlexQueue && account.ranked[0].queue != entry.queue);
    checkTierPair({entry.tier, entry.division});
    checkTierPair(entry.seasonHigh);
    checkTierPair(entry.previousSeason);
  }

  // The log line names every member of the notification, in order, as JSON texts.
  auto names = parseJson(journal::memberNamesText(*answer));
  FUZZ_CHECK(names && names->is_array());
  FUZZ_CHECK(names->size() == (answer->is_object() ? answer->size() : 0));
  std::size_t at = 0;
  if (answer->is_object())
    for (const auto &[name, value] : answer->items())
      FUZZ_CHECK((*names)[at++] == name);
  auto delta = journal::findDelta(*answer);
  FUZZ_CHECK(!delta || answer->is_object());

  if (auto history = answer->is_object() ? answer->find("history") : answer->end();
      history != answer->end() && history->is_array()) {
    for (const Json &element : *history)
      if (auto point = lpPointFromJson(element)) account.lpHistory.push_back(std::move(*point));
  }
  const std::size_t before = account.lpHistory.size();
  std::size_t appended =
      journal::appendChangedStandings(account.lpHistory, account.ranked, 7, delta);
  FUZZ_CHECK(appended <= account.ranked.size() && account.lpHistory.size() == before + appended);
  // The same standing a second time logs nothing.
  FUZZ_CHECK(journal::appendChangedStandings(account.lpHistory, account.ranked, 8, delta) == 0);
  for (std::size_t i = before; i < account.lpHistory.size(); ++i) {
    const LpPoint &point = account.lpHistory[i];
    FUZZ_CHECK(!point.tier.empty() && (appended == 1 || !point.delta));
    auto read = lpPointFromJson(parseJson(dumpJson(toJson(point))).value());
    FUZZ_CHECK(read && *read == point);
  }

  Json page = toJson(account);
  auto again = parseJson(dumpJson(page));
  FUZZ_CHECK(again && *again == page);
  return 0;
}
