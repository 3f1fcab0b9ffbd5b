#include <gtest/gtest.h>

#include "journal/ranked.h"

namespace dravine::journal {
namespace {

TEST(RiotId, IsTheGameNameWithItsTagLine) {
  struct Case {
    Json summoner;
    std::optional<std::string> expected;
  } cases[] = {
      {{{"gameName", "Faker"}, {"tagLine", "KR1"}}, "Faker#KR1"},
      {{{"gameName", "Faker"}, {"tagLine", ""}}, "Faker"},
      {{{"gameName", "Faker"}, {"tagLine", 1}}, "Faker"},
      {{{"gameName", "Faker"}}, "Faker"},
      {{{"gameName", ""}, {"tagLine", "KR1"}}, std::nullopt},
      {{{"gameName", nullptr}, {"tagLine", "KR1"}}, std::nullopt},
      {Json::array(), std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(riotIdFrom(c.summoner), c.expected) << c.summoner.dump();
}

TEST(TierPair, UnrankedReadsEmptyAndNaNeverStaysInADivision) {
  struct Case {
    Json entry;
    TierPair expected;
  } cases[] = {
      {{{"tier", "EMERALD"}, {"division", "III"}}, {"EMERALD", "III"}},
      {{{"tier", "MASTER"}, {"division", "NA"}}, {"MASTER", ""}},
      {{{"tier", "GOLD"}, {"division", "INAV"}}, {"GOLD", "IV"}},
      {{{"tier", "GOLD"}, {"division", 2}}, {"GOLD", ""}},
      {{{"tier", "GOLD"}}, {"GOLD", ""}},
      {{{"tier", "NONE"}, {"division", "NA"}}, {"", ""}},
      {{{"tier", "NA"}, {"division", "I"}}, {"", ""}},
      {{{"tier", ""}, {"division", "I"}}, {"", ""}},
      {{{"tier", 3}, {"division", "I"}}, {"", ""}},
      {{{"division", "I"}}, {"", ""}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(tierPair(c.entry, "tier", "division"), c.expected) << c.entry.dump();
}

Json queueEntry(const char *queue, const char *tier, const char *division, std::int64_t lp,
                std::int64_t wins = 10, std::int64_t losses = 8) {
  return Json{{"queueType", queue},
              {"tier", tier},
              {"division", division},
              {"leaguePoints", lp},
              {"wins", wins},
              {"losses", losses},
              {"provisionalGamesRemaining", 0},
              {"highestTier", "DIAMOND"},
              {"highestDivision", "IV"},
              {"previousSeasonEndTier", "PLATINUM"},
              {"previousSeasonEndDivision", "I"}};
}

TEST(RankedList, SoloDuoThenFlexEachWhenListed) {
  Json flex = queueEntry(kFlexQueue, "NONE", "NA", 0);
  flex["wins"] = 3.5;
  Json stats{{"queues", Json::array({queueEntry("RANKED_TFT", "GOLD", "I", 5), flex,
                                     queueEntry(kSoloDuoQueue, "EMERALD", "III", 62),
                                     queueEntry(kSoloDuoQueue, "IRON", "IV", 1)})}};
  auto ranked = rankedListFrom(stats);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(dumpJson(toJson(ranked[0])),
            R"({"queue":"RANKED_SOLO_5x5","tier":"EMERALD","division":"III","lp":62,"wins":10,)"
            R"("losses":8,"provisionalGamesRemaining":0,"seasonHigh":{"tier":"DIAMOND",)"
            R"("division":"IV"},"previousSeason":{"tier":"PLATINUM","division":"I"}})");
  EXPECT_EQ(ranked[1].queue, kFlexQueue);
  EXPECT_EQ(ranked[1].tier, "");
  EXPECT_EQ(ranked[1].wins, 0);

  EXPECT_TRUE(rankedListFrom(Json{{"queues", Json::object()}}).empty());
  EXPECT_TRUE(rankedListFrom(Json::object()).empty());
  EXPECT_TRUE(rankedListFrom(Json{{"queues", Json::array({queueEntry("CHERRY", "GOLD", "I", 1)})}})
                  .empty());
}

TEST(LpChange, TheDeltaIsFoundAtTheTopElseInsideObjectMembersByName) {
  struct Case {
    const char *name;
    Json notification;
    std::optional<std::int64_t> delta;
  } cases[] = {
      {"the client's member", {{"leaguePointsDelta", 18}, {"leaguePoints", 80}}, 18},
      {"first name in order wins", {{"lpChange", 5}, {"lpDelta", 18}}, 18},
      {"a loss", {{"lpDiff", -17}}, -17},
      {"not an integer is passed over", {{"lpDelta", 18.0}, {"deltaLp", "4"}, {"lpChange", 3}}, 3},
      {"nested", {{"gameId", 1}, {"details", {{"lpDelta", 21}}}}, 21},
      {"nested members by their names",
       {{"zeta", {{"lpDelta", 1}}}, {"alpha", {{"deltaLp", 2}}}, {"mid", {{"lpDelta", 3}}}},
       2},
      {"the top level first", {{"a", {{"lpDelta", 1}}}, {"deltaLp", 9}}, 9},
      {"only one level deep", {{"a", {{"b", {{"lpDelta", 1}}}}}}, std::nullopt},
      {"nothing known", {{"leaguePoints", 80}}, std::nullopt},
      {"not an object", Json::array({{{"lpDelta", 3}}}), std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(findDelta(c.notification), c.delta) << c.name;

  EXPECT_EQ(memberNamesText(Json{{"lpDelta", 1}, {"gameId", 2}, {"say \"hi\"", 3}}),
            R"(["lpDelta", "gameId", "say \"hi\""])");
  EXPECT_EQ(memberNamesText(Json::array({1})), "[]");
  EXPECT_EQ(memberNamesText(Json::object()), "[]");
}

RankedEntry entry(const char *queue, const char *tier, const char *division, std::int64_t lp,
                  std::int64_t wins = 10, std::int64_t losses = 8) {
  return rankedEntryFrom(queueEntry(queue, tier, division, lp, wins, losses));
}

LpPoint point(std::int64_t time, const char *queue, const char *tier, const char *division,
              std::int64_t lp, std::int64_t wins = 10, std::int64_t losses = 8) {
  return LpPoint{time, queue, tier, division, lp, wins, losses, std::nullopt};
}

TEST(LpPoints, OneForEachChangedStandingAndTheDeltaOnlyWhenAlone) {
  const std::vector<LpPoint> history = {point(1, kSoloDuoQueue, "EMERALD", "III", 62, 10, 8),
                                        point(2, kFlexQueue, "GOLD", "I", 40)};
  struct Case {
    const char *name;
    std::vector<LpPoint> history;
    std::vector<RankedEntry> ranked;
    std::optional<std::int64_t> delta;
    std::vector<LpPoint> appended;
  } cases[] = {
      {"one game won",
       history,
       {entry(kSoloDuoQueue, "EMERALD", "III", 80, 11, 8), entry(kFlexQueue, "GOLD", "I", 40)},
       18,
       {{9, kSoloDuoQueue, "EMERALD", "III", 80, 11, 8, 18}}},
      {"both queues changed: no delta",
       history,
       {entry(kSoloDuoQueue, "EMERALD", "III", 80, 11, 8), entry(kFlexQueue, "GOLD", "I", 55)},
       18,
       {point(9, kSoloDuoQueue, "EMERALD", "III", 80, 11, 8),
        point(9, kFlexQueue, "GOLD", "I", 55)}},
      {"unchanged", history, {entry(kSoloDuoQueue, "EMERALD", "III", 62, 10, 8)}, 18, {}},
      {"an unranked flex queue never gets a point",
       {},
       {entry(kSoloDuoQueue, "MASTER", "NA", 12), entry(kFlexQueue, "NONE", "NA", 0)},
       std::nullopt,
       {point(9, kSoloDuoQueue, "MASTER", "", 12)}},
      {"after start with an empty history: one point per ranked queue",
       {},
       {entry(kSoloDuoQueue, "EMERALD", "III", 62), entry(kFlexQueue, "GOLD", "I", 40)},
       7,
       {point(9, kSoloDuoQueue, "EMERALD", "III", 62), point(9, kFlexQueue, "GOLD", "I", 40)}},
      {"only the last point of the queue counts",
       {point(1, kSoloDuoQueue, "GOLD", "I", 40), point(2, kSoloDuoQueue, "GOLD", "I", 60)},
       {entry(kSoloDuoQueue, "GOLD", "I", 40)},
       std::nullopt,
       {point(9, kSoloDuoQueue, "GOLD", "I", 40)}},
  };
  for (Case &c : cases) {
    std::vector<LpPoint> points = c.history;
    EXPECT_EQ(appendChangedStandings(points, c.ranked, 9, c.delta), c.appended.size()) << c.name;
    std::vector<LpPoint> expected = c.history;
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(points, expected) << c.name;
  }
}

// The notification names its game's queue: its delta belongs on that queue's new point alone.
TEST(LpPoints, TheDeltaGoesOnlyToThePointOfTheNotificationsQueue) {
  const std::vector<LpPoint> history = {point(1, kSoloDuoQueue, "EMERALD", "III", 62, 10, 8),
                                        point(2, kFlexQueue, "GOLD", "I", 40, 10, 8)};
  const RankedEntry soloChanged = entry(kSoloDuoQueue, "EMERALD", "III", 80, 11, 8);
  const RankedEntry soloSame = entry(kSoloDuoQueue, "EMERALD", "III", 62, 10, 8);
  const RankedEntry flexChanged = entry(kFlexQueue, "GOLD", "I", 25, 10, 9);
  struct Case {
    const char *name;
    std::vector<RankedEntry> ranked;
    std::optional<std::string> queue;
    std::vector<std::optional<std::int64_t>> deltas; // of the appended points, in order
  } cases[] = {
      {"a flex change never lands on a changed solo/duo point",
       {soloChanged},
       kFlexQueue,
       {std::nullopt}},
      {"the solo/duo change on its point", {soloChanged}, kSoloDuoQueue, {-15}},
      {"both changed: the notification's queue takes it",
       {soloChanged, flexChanged},
       kFlexQueue,
       {std::nullopt, -15}},
      {"a queue of another game", {soloChanged}, "CHERRY", {std::nullopt}},
      {"the flex point of a flex change", {soloSame, flexChanged}, kFlexQueue, {-15}},
  };
  for (const Case &c : cases) {
    std::vector<LpPoint> points = history;
    ASSERT_EQ(appendChangedStandings(points, c.ranked, 9, -15, c.queue), c.deltas.size()) << c.name;
    std::vector<std::optional<std::int64_t>> deltas;
    for (std::size_t i = history.size(); i < points.size(); ++i)
      deltas.push_back(points[i].delta);
    EXPECT_EQ(deltas, c.deltas) << c.name;
  }
  EXPECT_EQ(notificationQueue(Json{{"queueType", kFlexQueue}, {"leaguePointsDelta", -15}}),
            kFlexQueue);
  for (const Json &none :
       {Json{{"queueType", ""}}, Json{{"queueType", 440}}, Json::object(), Json("RANKED_FLEX_SR")})
    EXPECT_EQ(notificationQueue(none), std::nullopt) << none;
}

} // namespace
} // namespace dravine::journal
