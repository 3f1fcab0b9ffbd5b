// The journal as the running program keeps it: the event loop's syncs against the simulator's
// season, at connection and at the end of a game.
#include <gtest/gtest.h>

#include "common/runtime.h"
#include "fake_journal_model.h"
#include "fake_league_client.h"
#include "journal/games.h"
#include "journal/sync.h"
#include "lcu/event_loop.h"
#include "lcu/events.h"
#include "simulated_season.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::journal {
namespace {

using namespace std::chrono_literals;

constexpr const char *kPhasePath = "/lol-gameflow/v1/gameflow-phase";

TEST(SimulatedJournal, GrowsByTheGameJustPlayedAndItsLpPoint) {
  test::TempFolder folder;
  test::LogCapture log;
  test::FakeLeagueClient fake;
  test::FakeJournalModel model(fake);
  test::SimulatedSeason season(model, 16);
  season.playEarlierGames(24, std::chrono::system_clock::now());
  fake.answerJson(kPhasePath, "Lobby");

  Journals journals = openJournals(folder.path());
  auto emitter = std::make_shared<test::RecordingEmitter>();
  auto bridge = std::make_shared<Bridge>(emitter, std::vector<StoredMatch>{}, AccountSummary{});
  Runtime runtime{2, 1};
  SyncSetup sync{bridge, journals.matchFile, journals.lpFile};
  sync.fileWork = boost::asio::any_io_executor(runtime.blockingExecutor());
  lcu::EventLoopSetup setup;
  setup.bridge = bridge;
  setup.environment.discovery.listProcesses = [&fake] {
    return std::optional(std::vector<platform::ProcessInfo>{
        test::clientProcess({"--app-port=" + std::to_string(fake.port()),
                             "--remoting-auth-token=" + fake.password()})});
  };
  setup.environment.discovery.fixedLockfile = "/nonexistent/dravine/lockfile";
  setup.environment.trustedRoots = {std::string(test::testRootPem())};
  setup.retryDelay = 100ms;
  setup.syncMatchHistory = [sync](const lcu::LcuClient &c) { return syncMatchHistory(sync, c); };
  setup.syncRankedStanding = [sync](const lcu::LcuClient &c) {
    return syncRankedStanding(sync, c);
  };
  lcu::startEventLoop(runtime.executor(), setup);

  // At connection: the client's last 20 games, searched, and a first point per ranked queue.
  auto said = [&] {
    std::string text;
    for (const std::string &line : log.lines())
      text += line + "\n";
    return text;
  };
  ASSERT_TRUE(log.waitFor("history: 20 new games, 20 saved")) << said();
  ASSERT_TRUE(log.waitFor("ranked: 2 LP points logged, 2 saved")) << said();
  ASSERT_TRUE(fake.waitForSubscribers(lcu::kGameflowPhaseEvent, 1, test::kTestTimeout));

  season.finishGame(std::chrono::system_clock::now());
  fake.answerJson(kPhasePath, "EndOfGame");
  fake.push(lcu::kGameflowPhaseEvent, kPhasePath, "Update", "EndOfGame");
  ASSERT_TRUE(log.waitFor("history: 1 new games, 21 saved")) << said();
  ASSERT_TRUE(log.waitFor("ranked: 1 LP points logged, 3 saved")) << said();
  // The lines come before the saves, which end on the pool.
  ASSERT_TRUE(test::eventually(
      [&] { return readLpJournal(folder.path() / "lp-history.json").size() == 3; }));
  ASSERT_TRUE(test::eventually(
      [&] { return readMatchJournal(folder.path() / "match-history.json").size() == 21; }));
  runtime.stop();
  EXPECT_TRUE(setup.environment.scans->waitUntilIdle(test::kTestTimeout));

  std::vector<StoredMatch> matches = readMatchJournal(folder.path() / "match-history.json");
  ASSERT_EQ(matches.size(), 21u);
  EXPECT_EQ(matches, bridge->matches());
  const StoredMatch &played = matches.front();
  EXPECT_EQ(played.championId, 103);
  ASSERT_TRUE(played.opponent);
  EXPECT_EQ(played.opponent->championId, 61);
  int mirrors = 0;
  for (const StoredMatch &m : matches) {
    // Every game of the normal map that was not a remake was searched, and found its opponent:
    // on either team, and in a mirror match the other side's player, never the player's line.
    const bool searched = m.gameMode == "CLASSIC" && !m.earlySurrender;
    EXPECT_EQ(m.opponent.has_value(), searched) << m.gameId;
    EXPECT_EQ(m.opponentRule, searched ? 3 : 0) << m.gameId;
    if (!m.opponent) continue;
    EXPECT_FALSE(isOwnLine(m, *m.opponent)) << m.gameId;
    mirrors += m.opponent->championId == m.championId;
  }
  EXPECT_GT(mirrors, 0);

  std::vector<LpPoint> points = readLpJournal(folder.path() / "lp-history.json");
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2].queue, "RANKED_SOLO_5x5");
  ASSERT_TRUE(points[2].delta);
  if (points[2].tier == points[0].tier && points[2].division == points[0].division) {
    EXPECT_EQ(points[2].lp - points[0].lp, *points[2].delta);
  }
  EXPECT_EQ(bridge->account().riotId, std::nullopt); // the simulator's summoner is not set up here
}

} // namespace
} // namespace dravine::journal
