#include <gtest/gtest.h>

#include "bridge/match_history.h"
#include "journal/journal_file.h"
#include "test_helpers.h"

namespace dravine {
namespace {

const char *kMatch =
    R"({"gameId":7,"gameCreation":1700000000000,"gameDuration":1800,"queueId":420,"gameMode":"CLASSIC",)"
    R"("championId":103,"spells":[4,14],"win":true,"kills":5,"deaths":2,"assists":9,)"
    R"("items":[3157,3020,0,0,0,0,3364],"roleBoundItem":0,"keystone":8112,"subStyle":8200,"cs":210,)"
    R"("gold":12000,"damageToChampions":25000,"visionScore":20,"champLevel":16,"lane":"MIDDLE",)"
    R"("role":"SOLO","earlySurrender":false,"opponent":null,"opponentRule":3})";

TEST(Journal, StoredMatchTextRoundTripsInMemberOrder) {
  auto m = storedMatchFromJson(Json::parse(kMatch));
  ASSERT_TRUE(m);
  EXPECT_EQ(dumpJson(toJson(*m)), kMatch);
}

TEST(Journal, LpPointLeavesOutAnUnknownDelta) {
  auto p = lpPointFromJson(Json::parse(
      R"({"time":1,"queue":"RANKED_SOLO_5x5","tier":"GOLD","division":"II","lp":40,"wins":3,"losses":1})"));
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->delta);
  EXPECT_EQ(
      dumpJson(toJson(*p)),
      R"({"time":1,"queue":"RANKED_SOLO_5x5","tier":"GOLD","division":"II","lp":40,"wins":3,"losses":1})");
  p->delta = -18;
  EXPECT_EQ(dumpJson(toJson(*p)).substr(dumpJson(toJson(*p)).size() - 12), R"("delta":-18})");
}

TEST(Journal, IsReadWholeOrNotAtAll) {
  std::string good = kMatch;
  std::string other = good;
  other.replace(other.find("\"gameId\":7"), 10, "\"gameId\":8");
  std::string badType = good;
  badType.replace(badType.find("\"kills\":5"), 9, "\"kills\":\"5\"");
  std::string badRule = good;
  badRule.replace(badRule.find("\"opponentRule\":3"), 16, "\"opponentRule\":300");
  std::string shortItems = good;
  shortItems.replace(shortItems.find("[3157,3020,0,0,0,0,3364]"), 24, "[3157]");
  auto opponentAs = [&](const std::string &opponent) {
    std::string text = good;
    return text.replace(text.find("\"opponent\":null"), 15, "\"opponent\":" + opponent);
  };
  const std::string withOpponent = opponentAs(
      R"({"championId":7,"kills":1,"deaths":2,"assists":3,"cs":4,"gold":5,"damageToChampions":6})");
  const std::string badOpponent = opponentAs(R"({"championId":7})");
  std::string noOpponent = good;
  noOpponent.replace(noOpponent.find(",\"opponent\":null"), 16, "");
  std::string noLane = good;
  noLane.replace(noLane.find(",\"lane\":\"MIDDLE\""), 16, "");
  std::string extraMember = good;
  extraMember.insert(1, R"("addedLater":1,)");
  std::string fractionalId = good;
  fractionalId.replace(fractionalId.find("\"gameId\":7"), 10, "\"gameId\":7.5");
  struct Case {
    const char *name;
    std::optional<std::string> text;
    size_t expected;
  } cases[] = {
      {"missing file", std::nullopt, 0},
      {"empty array", "[]", 0},
      {"two good matches", "[" + good + "," + other + "]", 2},
      {"one malformed among good", "[" + good + "," + badType + "," + other + "]", 0},
      {"rule out of range", "[" + badRule + "]", 0},
      {"wrong item count", "[" + shortItems + "]", 0},
      {"an opponent", "[" + withOpponent + "]", 1},
      {"an opponent without its numbers", "[" + badOpponent + "]", 0},
      {"no opponent member", "[" + noOpponent + "]", 1},
      {"a member missing", "[" + noLane + "]", 0},
      {"a member we do not know", "[" + extraMember + "]", 1},
      {"a fractional id", "[" + fractionalId + "]", 0},
      {"not an array", good, 0},
      {"not JSON", "[{", 0},
  };
  for (const auto &c : cases) {
    test::TempFolder folder;
    if (c.text) folder.write("match-history.json", *c.text);
    EXPECT_EQ(journal::readMatchJournal(folder.path() / "match-history.json").size(), c.expected)
        << c.name;
  }
}

} // namespace
} // namespace dravine
