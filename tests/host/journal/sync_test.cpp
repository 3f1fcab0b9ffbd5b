// The journal's runs against our fake League Client: what is stored, saved, logged and sent.
#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/runtime.h"
#include "fake_league_client.h"
#include "game_fixtures.h"
#include "journal/games.h"
#include "journal/ranked.h"
#include "journal/sync.h"
#include "setup.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::journal {
namespace {

using test::FakeAnswer;
using test::listedGame;
using test::runSync;
using test::wholeGame;
using Lines = std::vector<std::string>;

void runToEnd(boost::asio::awaitable<void> task) {
  boost::asio::io_context io;
  std::exception_ptr failure;
  boost::asio::co_spawn(io, std::move(task), [&](std::exception_ptr e) { failure = e; });
  io.run();
  if (failure) std::rethrow_exception(failure);
}

const std::chrono::system_clock::time_point kNow{std::chrono::milliseconds(1781472605123)};

std::string gamePath(std::int64_t id) { return kGamePathPrefix + std::to_string(id); }

StoredMatch stored(std::int64_t id, std::int64_t creation) {
  StoredMatch m = *parseListedGame(listedGame(id, creation));
  m.opponentRule = kSearchedRule;
  return m;
}

template <class T> std::string journalText(const std::vector<T> &records) {
  Json list = Json::array();
  for (const T &r : records)
    list.push_back(toJson(r));
  return dumpJson(list);
}

class JournalSyncTest : public ::testing::Test {
protected:
  // The journals in the folder are read as at start.
  void start() {
    Journals journals = openJournals(appData, [] { return kNow; });
    AccountSummary account;
    account.lpHistory = std::move(journals.lpHistory);
    bridge = std::make_shared<Bridge>(emitter, std::move(journals.matches), std::move(account));
    sync = SyncSetup{bridge, journals.matchFile, journals.lpFile, [] { return kNow; }, {}};
  }
  lcu::LcuClient client() {
    return lcu::makeClient({fake.port(), fake.password()}, {std::string(test::testRootPem())});
  }
  void history() { runToEnd(syncMatchHistory(sync, client())); }
  void ranked() { runToEnd(syncRankedStanding(sync, client())); }
  Lines requested() const {
    Lines targets;
    for (const auto &request : fake.requests())
      targets.push_back(request.target);
    return targets;
  }
  std::vector<StoredMatch> savedMatches() const {
    return readMatchJournal(appData / "match-history.json");
  }

  test::TempFolder folder;
  std::filesystem::path appData = folder.path();
  test::LogCapture log;
  test::FakeLeagueClient fake;
  std::shared_ptr<test::RecordingEmitter> emitter = std::make_shared<test::RecordingEmitter>();
  std::shared_ptr<Bridge> bridge;
  SyncSetup sync;
};

TEST_F(JournalSyncTest, TwoNewGamesOfTheLastTwentyJoinTheThirtyFiveStored) {
  std::vector<StoredMatch> journal;
  for (int id = 35; id >= 1; --id)
    journal.push_back(stored(id, 1000 * id));
  folder.write("match-history.json", journalText(journal));
  std::vector<Json> listed = {listedGame(37, 37000), listedGame(36, 36000)};
  for (int id = 35; id >= 18; --id)
    listed.push_back(listedGame(id, 1000 * id));
  fake.answerJson(kMatchListPath, test::listAnswer(listed));
  fake.answerJson(gamePath(37), wholeGame(37));
  fake.answerJson(gamePath(36), wholeGame(36));
  start();

  history();
  std::vector<StoredMatch> matches = bridge->matches();
  ASSERT_EQ(matches.size(), 37u);
  EXPECT_EQ(matches.front().gameId, 37);
  EXPECT_EQ(matches.back().gameId, 1);
  EXPECT_EQ(matches[0].opponent->championId, 61);
  EXPECT_EQ(matches[1].opponentRule, kSearchedRule);
  EXPECT_EQ(log.lines(), Lines{"history: 2 new games, 37 saved"});
  EXPECT_EQ(requested(), (Lines{kMatchListPath, kSummonerPath, gamePath(37), gamePath(36)}));
  EXPECT_EQ(savedMatches(), matches);
  EXPECT_EQ(emitter->history, 1);

  // The same answer again, every opponent searched: nothing saved, logged or sent.
  std::filesystem::remove(appData / "match-history.json");
  history();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(appData / "match-history.json"));
  EXPECT_EQ(emitter->history, 1);
  EXPECT_EQ(bridge->matches(), matches);
}

TEST_F(JournalSyncTest, OpponentsAreSearchedOnceWhereTheyCanBeFound) {
  Json remake = listedGame(5, 5000);
  remake["participants"][0]["stats"]["gameEndedInEarlySurrender"] = true;
  fake.answerJson(
      kMatchListPath,
      test::listAnswer({listedGame(6, 6000, "PRACTICETOOL"), remake, listedGame(4, 4000, "ARAM"),
                        listedGame(3, 3000), listedGame(2, 2000), listedGame(1, 1000)}));
  fake.answer("GET", gamePath(3), FakeAnswer{500, "{}"});
  fake.answer("GET", gamePath(2), FakeAnswer{404, "{}"});
  fake.answerJson(gamePath(1), wholeGame(1));
  start();

  history();
  std::vector<StoredMatch> matches = bridge->matches();
  ASSERT_EQ(matches.size(), 5u); // no practice tool
  struct Expected {
    std::int64_t id;
    std::uint8_t rule;
    bool opponent;
  } expected[] = {{5, 0, false}, {4, 0, false}, {3, 0, false}, {2, 3, false}, {1, 3, true}};
  for (std::size_t i = 0; i < matches.size(); ++i) {
    EXPECT_EQ(matches[i].gameId, expected[i].id);
    EXPECT_EQ(matches[i].opponentRule, expected[i].rule) << matches[i].gameId;
    EXPECT_EQ(matches[i].opponent.has_value(), expected[i].opponent) << matches[i].gameId;
  }
  EXPECT_EQ(requested(),
            (Lines{kMatchListPath, kSummonerPath, gamePath(3), gamePath(2), gamePath(1)}));
  EXPECT_EQ(log.lines(),
            (Lines{"history: game 3: " + gamePath(3) + ": HTTP 500 Internal Server Error",
                   "history: 5 new games, 5 saved"}));

  // The failed game is tried again on the next sync, and only that one.
  fake.answerJson(gamePath(3), wholeGame(3));
  history();
  EXPECT_EQ(bridge->matches()[2].opponent->championId, 61);
  EXPECT_EQ(requested().back(), gamePath(3));
  EXPECT_EQ(requested().size(), 8u);
  EXPECT_EQ(log.lines().back(), "history: 0 new games, 5 saved");
  EXPECT_EQ(emitter->history, 2);
}

TEST_F(JournalSyncTest, AStoredOpponentStaysWhenTheClientListsTheGameAgain) {
  StoredMatch known = stored(8, 8000);
  known.opponent = LaneOpponent{238, 1, 2, 3, 4, 5, 6};
  StoredMatch older = stored(7, 7000);
  // The file holds game 7 twice: it loads, and the next change keeps one of them.
  folder.write("match-history.json", journalText(std::vector{known, older, older}));
  fake.answerJson(kMatchListPath, test::listAnswer({listedGame(8, 8000)}));
  start();
  EXPECT_EQ(bridge->matches().size(), 3u);

  history();
  EXPECT_EQ(bridge->matches(), (std::vector{known, older}));
  EXPECT_EQ(savedMatches(), (std::vector{known, older}));
  EXPECT_EQ(log.lines(), Lines{"history: 0 new games, 2 saved"});
  EXPECT_EQ(requested(), Lines{kMatchListPath});
}

// Blind pick on team 200 against the same champion, in the shapes of the client's schema: the
// list names the player by participant and puuid, the summoner by puuid.
TEST_F(JournalSyncTest, AMirrorMatchStoresTheRealOpponent) {
  const LaneOpponent theirMid{103, 3, 3, 7, 160, 10103, 20103};
  // Game 4 was stored by the old search: the player's own line as the opponent.
  StoredMatch misread = *parseListedGame(test::listedMirrorGame(4, 4000));
  misread.opponentRule = kSearchedRule;
  misread.opponent = LaneOpponent{103, 9, 3, 7, 160, 13500, 31000};
  folder.write("match-history.json", journalText(std::vector{misread}));
  fake.answerJson(kSummonerPath, Json{{"gameName", "Player8"}, {"puuid", "puuid-8"}});
  fake.answerJson(kMatchListPath, test::listAnswer({test::listedMirrorGame(5, 5000)}));
  fake.answerJson(gamePath(5), test::mirrorGame(5));
  fake.answerJson(gamePath(4), test::mirrorGame(4));
  start();

  history();
  std::vector<StoredMatch> matches = bridge->matches();
  ASSERT_EQ(matches.size(), 2u);
  for (const StoredMatch &m : matches) {
    EXPECT_EQ(m.opponent, theirMid) << m.gameId;
    EXPECT_EQ(m.opponentRule, kSearchedRule) << m.gameId;
  }
  EXPECT_EQ(savedMatches(), matches);

  // Found right, neither is searched again.
  history();
  EXPECT_EQ(requested().size(), 5u);

  // Without the puuid the listed participant number tells the player apart.
  fake.answer("GET", kSummonerPath, FakeAnswer{404, "{}"});
  fake.answerJson(kMatchListPath, test::listAnswer({test::listedMirrorGame(6, 6000)}));
  Json unnamed = test::mirrorGame(6);
  unnamed.erase("participantIdentities");
  fake.answerJson(gamePath(6), unnamed);
  history();
  EXPECT_EQ(bridge->matches().front().opponent, theirMid);
}

TEST_F(JournalSyncTest, AFailedListChangesNothing) {
  start();
  history(); // not found: silent
  fake.answer("GET", kMatchListPath, FakeAnswer{500, "{}"});
  history();
  EXPECT_EQ(log.lines(),
            Lines{std::string("history: ") + kMatchListPath + ": HTTP 500 Internal Server Error"});
  EXPECT_EQ(emitter->history, 0);
}

TEST_F(JournalSyncTest, ABrokenJournalIsRebuiltAndKeptAside) {
  folder.write("match-history.json", "[{\"gameId\":");
  fake.answerJson(kMatchListPath, test::listAnswer({listedGame(2, 2000, "ARAM")}));
  start();
  EXPECT_TRUE(bridge->matches().empty());

  history();
  EXPECT_EQ(savedMatches().size(), 1u);
  EXPECT_EQ(readWholeFile(appData / "match-history.unreadable-20260614-213005Z.json").value(),
            "[{\"gameId\":");
  EXPECT_EQ(log.lines(), (Lines{"history: 1 new games, 1 saved",
                                "history: match-history.json did not read; kept as "
                                "match-history.unreadable-20260614-213005Z.json"}));
}

TEST_F(JournalSyncTest, ASaveThatFailsIsLoggedAndTheChangeStillSent) {
  folder.write("not-a-folder", "");
  appData = folder.path() / "not-a-folder";
  fake.answerJson(kMatchListPath, test::listAnswer({listedGame(2, 2000, "ARAM")}));
  start();
  history();
  EXPECT_EQ(bridge->matches().size(), 1u);
  EXPECT_EQ(emitter->history, 1);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].rfind("history: saving failed: ", 0), 0u) << log.lines()[1];
}

Json queue(const char *type, const char *tier, const char *division, std::int64_t lp,
           std::int64_t wins, std::int64_t losses) {
  return Json{{"queueType", type},    {"tier", tier},
              {"division", division}, {"leaguePoints", lp},
              {"wins", wins},         {"losses", losses},
              {"highestTier", tier},  {"highestDivision", division}};
}

class RankedSyncTest : public JournalSyncTest {
protected:
  void SetUp() override {
    fake.answerJson(kSummonerPath, Json{{"gameName", "Simulated"}, {"tagLine", "SIM"}});
    folder.write("lp-history.json",
                 R"([{"time":1,"queue":"RANKED_SOLO_5x5","tier":"EMERALD","division":"III",)"
                 R"("lp":62,"wins":10,"losses":8},{"time":2,"queue":"RANKED_FLEX_SR",)"
                 R"("tier":"NONE","division":"NA","lp":0,"wins":0,"losses":0}])");
  }
  void standing(std::int64_t lp, std::int64_t wins) {
    fake.answerJson(
        kRankedStatsPath,
        Json{{"queues", Json::array({queue(kFlexQueue, "NONE", "NA", 0, 0, 0),
                                     queue(kSoloDuoQueue, "EMERALD", "III", lp, wins, 8)})}});
  }
};

TEST_F(RankedSyncTest, AGameWonLogsOnePointWithItsDelta) {
  standing(80, 11);
  fake.answerJson(kLpChangePath, Json{{"gameId", 37}, {"lpDelta", 18}});
  start();
  ranked();
  AccountSummary account = bridge->account();
  EXPECT_EQ(account.riotId, "Simulated#SIM");
  ASSERT_EQ(account.ranked.size(), 2u);
  EXPECT_EQ(account.ranked[0].queue, kSoloDuoQueue);
  EXPECT_EQ(account.ranked[1].tier, "");
  ASSERT_EQ(account.lpHistory.size(), 3u);
  EXPECT_EQ(account.lpHistory[2],
            (LpPoint{1781472605123, kSoloDuoQueue, "EMERALD", "III", 80, 11, 8, 18}));
  EXPECT_EQ(readLpJournal(appData / "lp-history.json"), account.lpHistory);
  EXPECT_EQ(log.lines(), (Lines{R"(ranked: end-of-game notification fields ["gameId", "lpDelta"])",
                                "ranked: 1 LP points logged, 3 saved"}));
  EXPECT_EQ(emitter->account, 1);

  // The same standing again: no point, no save, no line about points; the event all the same.
  fake.forget("GET", kLpChangePath);
  std::filesystem::remove(appData / "lp-history.json");
  ranked();
  EXPECT_EQ(bridge->account().lpHistory.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(appData / "lp-history.json"));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(emitter->account, 2);
}

// A flex game's notification, in the schema's shape, while the solo/duo standing changed.
TEST_F(RankedSyncTest, AFlexNotificationNeverChangesASoloDuoPoint) {
  standing(80, 11);
  fake.answerJson(kLpChangePath, Json{{"gameId", 41},
                                      {"queueType", kFlexQueue},
                                      {"leaguePoints", 25},
                                      {"leaguePointsDelta", -15},
                                      {"displayType", "NONE"}});
  start();
  ranked();
  const std::vector<LpPoint> points = bridge->account().lpHistory;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2],
            (LpPoint{1781472605123, kSoloDuoQueue, "EMERALD", "III", 80, 11, 8, std::nullopt}));
}

TEST_F(RankedSyncTest, WithoutAStandingTheRunEndsBeforeTheEvent) {
  start();
  ranked(); // not found: silent, but the Riot ID is kept
  EXPECT_EQ(bridge->account().riotId, "Simulated#SIM");
  fake.answer("GET", kRankedStatsPath, FakeAnswer{503, "{}"});
  fake.answerJson(kSummonerPath, Json{{"gameName", "Renamed"}, {"tagLine", ""}});
  ranked();
  EXPECT_EQ(bridge->account().riotId, "Renamed");
  EXPECT_EQ(log.lines(),
            Lines{std::string("ranked: ") + kRankedStatsPath + ": HTTP 503 Service Unavailable"});
  EXPECT_EQ(emitter->account, 0);

  // A summoner request that fails leaves the Riot ID as it was.
  fake.answer("GET", kSummonerPath, FakeAnswer{500, "{}"});
  standing(62, 10);
  ranked();
  EXPECT_EQ(bridge->account().riotId, "Renamed");
  EXPECT_EQ(emitter->account, 1);
}

TEST_F(RankedSyncTest, ANestedDeltaCountsAndAFailedSaveKeepsThePoints) {
  standing(45, 10);
  fake.answerJson(kLpChangePath, Json{{"gameId", 37}, {"change", {{"lpDiff", -17}}}});
  appData = folder.path() / "lp-history.json"; // a file where the folder should be
  start();
  ranked();
  AccountSummary account = bridge->account();
  ASSERT_EQ(account.lpHistory.size(), 1u); // nothing was read from a folder that is a file
  EXPECT_EQ(account.lpHistory[0].delta, -17);
  Lines lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "ranked: 1 LP points logged, 1 saved");
  EXPECT_EQ(lines[2].rfind("ranked: saving failed: ", 0), 0u) << lines[2];
  EXPECT_EQ(emitter->account, 1);
}

// No app data folder could be made: the syncs still run, the page still gets the games and the
// standing, and one line per journal says nothing is saved.
TEST_F(JournalSyncTest, WithoutAnAppDataFolderTheJournalsLiveInMemory) {
  Journals journals = dravine::openJournals(std::nullopt);
  bridge = makeBridge(journals, emitter);
  sync = SyncSetup{bridge, journals.matchFile, journals.lpFile, [] { return kNow; }, {}};
  const std::string refused = "saving failed: no app data folder; nothing is saved in this run";

  fake.answerJson(kMatchListPath, test::listAnswer({listedGame(2, 2000, "ARAM")}));
  fake.answerJson(kRankedStatsPath,
                  Json{{"queues", Json::array({queue(kSoloDuoQueue, "GOLD", "II", 40, 3, 1)})}});
  history();
  ranked();
  fake.answerJson(kMatchListPath,
                  test::listAnswer({listedGame(3, 3000, "ARAM"), listedGame(2, 2000, "ARAM")}));
  fake.answerJson(kRankedStatsPath,
                  Json{{"queues", Json::array({queue(kSoloDuoQueue, "GOLD", "II", 58, 4, 1)})}});
  history();
  ranked();

  EXPECT_EQ(bridge->matches().size(), 2u);
  EXPECT_EQ(bridge->account().lpHistory.size(), 2u);
  EXPECT_EQ(emitter->history, 2);
  EXPECT_EQ(emitter->account, 2);
  EXPECT_EQ(log.lines(),
            (Lines{"history: 1 new games, 1 saved", "history: " + refused,
                   "ranked: 1 LP points logged, 1 saved", "ranked: " + refused,
                   "history: 1 new games, 2 saved", "ranked: 1 LP points logged, 2 saved"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

} // namespace
} // namespace dravine::journal
