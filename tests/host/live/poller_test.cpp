#include <gtest/gtest.h>

#include "fake_game.h"
#include "game_replay.h"
#include "live/game_data.h"
#include "live/poller.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::live {
namespace {

using test::FakeAnswer;
using test::FakeGame;

Json gameData(Json events = Json::array()) {
  return Json{
      {"activePlayer", Json{{"riotId", "Me#EUW"}}},
      {"allPlayers", Json::array({Json{{"riotId", "Me#EUW"},
                                       {"rawChampionName", "game_character_displayname_Ahri"},
                                       {"team", "ORDER"},
                                       {"items", Json::array({Json{{"itemID", 1056}}})}},
                                  Json{{"riotId", "You#EUW"}, {"championName", "Zed"}}})},
      {"events", Json{{"Events", std::move(events)}}},
      {"gameData", Json{{"gameMode", "CLASSIC"}, {"gameTime", 61.5}, {"mapNumber", 11}}}};
}

class Poller : public ::testing::Test {
protected:
  PollerSetup setupFor(std::uint16_t port) {
    PollerSetup setup;
    setup.bridge = bridge;
    setup.port = port;
    setup.trustedRoots = {std::string(test::testRootPem())};
    return setup;
  }
  void rounds(LivePoller &poller, int count = 1) {
    for (int i = 0; i < count; ++i)
      test::runSync([&]() -> boost::asio::awaitable<bool> {
        co_await poller.round();
        co_return true;
      }());
  }
  void rounds(int count = 1) { rounds(poller, count); }
  std::size_t events() {
    std::lock_guard lock(emitter->mutex);
    return emitter->states.size();
  }
  BridgeState state() { return bridge->snapshotState(); }
  LiveStatus status() { return state().liveStatus; }
  void clientIn(std::optional<std::string> phase, bool connected = true) {
    bridge->updateState([&](BridgeState &s) {
      s.clientConnected = connected;
      s.gameflowPhase = phase;
    });
  }

  test::LogCapture log;
  std::shared_ptr<test::RecordingEmitter> emitter = std::make_shared<test::RecordingEmitter>();
  std::shared_ptr<Bridge> bridge =
      std::make_shared<Bridge>(emitter, std::vector<StoredMatch>{}, AccountSummary{});
  FakeGame game;
  LivePoller poller{setupFor(game.port())};
};

TEST_F(Poller, AnHourWithoutAGameSendsNothing) {
  game.close();
  rounds(3600);
  EXPECT_EQ(events(), 0u);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(status().kind, LiveStatusKind::NoGame);
  EXPECT_EQ(game.requests(), 0u);
}

TEST_F(Poller, NoRequestWhileTheProbeFails) {
  game.serveGameData(gameData());
  rounds();
  ASSERT_EQ(game.requests(), 1u);
  game.close();
  rounds(5);
  game.open();
  EXPECT_EQ(game.requests(), 1u);
}

TEST_F(Poller, LoadingIsLoggedOnce) {
  rounds(3); // a 404 while the loading screen shows
  EXPECT_EQ(status().kind, LiveStatusKind::Loading);
  game.serveGameData(Json{{"activePlayer", Json{{"error", "not yet"}}}}); // 200 without gameData
  rounds(2);
  game.serveGameData(Json::array({1, 2}));
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::Loading);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"live: Loading"});
  EXPECT_EQ(events(), 1u);
  EXPECT_FALSE(state().live.has_value());
}

TEST_F(Poller, GameDataIsAnnouncedOnceAndSentEveryRound) {
  game.serveGameData(gameData());
  rounds(3);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"live: game data available"});
  EXPECT_EQ(events(), 3u) << "one bridge://state per round with data, changed or not";
  BridgeState s = state();
  EXPECT_EQ(s.liveStatus.kind, LiveStatusKind::InGame);
  ASSERT_TRUE(s.live);
  EXPECT_EQ(s.live->gameMode, "CLASSIC");
  EXPECT_EQ(s.live->gameTime, 61.5);
  ASSERT_EQ(s.live->players.size(), 2u);
  EXPECT_TRUE(s.live->players[0].isActivePlayer);
  EXPECT_EQ(s.live->players[0].champion, "Ahri");
  EXPECT_EQ(s.live->players[0].itemIds, std::vector<std::int64_t>{1056});
  EXPECT_EQ(s.live->players[1].champion, "Zed");
}

TEST_F(Poller, ClientOutsideAGameDetachesTheGameData) {
  game.serveGameData(gameData());
  rounds();
  clientIn("ChampSelect");
  const std::size_t before = events();
  rounds(2);
  EXPECT_EQ(status().kind, LiveStatusKind::Detached);
  EXPECT_FALSE(state().live.has_value());
  EXPECT_EQ(events() - before, 2u);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "live: game data available",
                "live: detached (client phase ChampSelect), frozen game data hidden"}));

  // The same data with the client gone, or in a phase of a game, is the game again.
  for (auto [phase, connected] : {std::pair<std::optional<std::string>, bool>{"ChampSelect", false},
                                  {"InProgress", true},
                                  {"EndOfGame", true},
                                  {std::nullopt, true}}) {
    clientIn(phase, connected);
    rounds();
    EXPECT_EQ(status().kind, LiveStatusKind::InGame) << phase.value_or("null");
    EXPECT_TRUE(state().live.has_value());
  }
  for (const char *phase : {"None", "Lobby", "Matchmaking", "ReadyCheck", "ChampSelect",
                            "Reconnect", "TerminatedInError"}) {
    clientIn(phase);
    rounds();
    EXPECT_EQ(status().kind, LiveStatusKind::Detached) << phase;
  }
}

TEST_F(Poller, GameEndKeepsTheGame) {
  game.serveGameData(gameData(Json::array({Json{{"EventName", "GameStart"}, {"EventID", 0}},
                                           Json{{"EventName", "GameEnd"}, {"Result", "Win"}}})));
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::Ended);
  ASSERT_TRUE(state().live);
  EXPECT_EQ(state().live->eventCount, 2u);
  EXPECT_EQ(state().live->players.size(), 2u);
}

TEST_F(Poller, TheThirdClosedProbeInARowEndsTheGame) {
  game.serveGameData(gameData());
  rounds();
  const LiveGame live = *state().live;
  const std::size_t before = events();

  game.close();
  rounds(2);
  EXPECT_EQ(events(), before) << "two failed probes change nothing";
  EXPECT_EQ(status().kind, LiveStatusKind::InGame);
  game.open();
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::InGame);
  EXPECT_EQ(*state().live, live);

  game.close();
  rounds(3);
  EXPECT_EQ(status().kind, LiveStatusKind::NoGame);
  EXPECT_FALSE(state().live.has_value());
  const std::size_t ended = events();
  rounds(5);
  EXPECT_EQ(events(), ended);
  auto lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "live: game closed"), 1);
  // A closed port between two reads is announced when the data is back.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "live: game data available"), 2);
}

TEST_F(Poller, OneRequestErrorIsIgnoredTwoAreAnError) {
  game.serveGameData(gameData());
  rounds();
  const std::size_t before = events();
  game.serveOnce(FakeAnswer::dropped());
  rounds();
  EXPECT_EQ(events(), before) << "a single failure changes nothing";
  EXPECT_EQ(status().kind, LiveStatusKind::InGame);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].starts_with("live: transient request error ignored: ")) << lines[1];
  rounds(); // good again
  EXPECT_EQ(status().kind, LiveStatusKind::InGame);

  game.serve(FakeAnswer::dropped());
  rounds(3);
  LiveStatus failed = status();
  EXPECT_EQ(failed.kind, LiveStatusKind::Error);
  EXPECT_TRUE(failed.detail.starts_with("read response from 127.0.0.1:")) << failed.detail;
  EXPECT_TRUE(state().live.has_value()) << "an error keeps the last game";
  lines = log.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[2].starts_with("live: transient request error ignored: ")) << lines[2];
  EXPECT_EQ(lines[3], "live: " + statusLogText(failed)) << "logged once for the same detail";
}

TEST_F(Poller, AnswersThatAreNotJsonAreAnErrorAfterAFirstFailure) {
  FakeAnswer html{200, "<html>busy</html>", "text/html"};
  game.serve(html);
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::NoGame);
  rounds();
  LiveStatus failed = status();
  EXPECT_EQ(failed.kind, LiveStatusKind::Error);
  EXPECT_TRUE(failed.detail.starts_with("invalid JSON: ")) << failed.detail;
  EXPECT_FALSE(state().live.has_value());

  // Another detail is a new status; loading clears the run of failures.
  game.serve(FakeAnswer{200, "", "application/json"});
  rounds();
  EXPECT_NE(status().detail, failed.detail);
  game.serveLoading();
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::Loading);
  game.serve(html);
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::Loading) << "the first failure after loading";
}

TEST_F(Poller, ARequestThatTimesOutIsLoading) {
  PollerSetup setup = setupFor(game.port());
  setup.requestTimeout = std::chrono::milliseconds(300);
  LivePoller quick(setup);
  FakeAnswer slow = FakeAnswer::json(gameData());
  slow.delay = std::chrono::milliseconds(1500);
  game.serve(slow);
  rounds(quick);
  EXPECT_EQ(status().kind, LiveStatusKind::Loading);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"live: Loading"});
}

TEST_F(Poller, AGameUnderAnotherRootIsRefused) {
  PollerSetup setup = setupFor(game.port());
  setup.trustedRoots = {std::string(test::otherRootPem())};
  LivePoller strict(setup);
  game.serveGameData(gameData());
  rounds(strict, 2);
  EXPECT_EQ(status().kind, LiveStatusKind::Error);
  EXPECT_NE(status().detail.find("certificate"), std::string::npos) << status().detail;
}

TEST_F(Poller, TheSimulatedGameReadsAsTenPlayers) {
  test::GameReplay replay = test::GameReplay::builtIn();
  game.serveGameData(replay.allGameData(replay.length() / 2, false));
  rounds();
  BridgeState s = state();
  ASSERT_EQ(s.liveStatus.kind, LiveStatusKind::InGame);
  ASSERT_EQ(s.live->players.size(), 10u);
  const LivePlayer &me = s.live->players[replay.localPlayer()];
  EXPECT_TRUE(me.isActivePlayer);
  EXPECT_EQ(me.champion, replay.championKey(replay.localPlayer()));
  EXPECT_EQ(me.position, "MIDDLE");
  EXPECT_GT(me.level, 1);
  EXPECT_FALSE(me.itemIds.empty());
  EXPECT_EQ(std::count_if(s.live->players.begin(), s.live->players.end(),
                          [](const LivePlayer &p) { return p.isActivePlayer; }),
            1);

  game.serveGameData(replay.allGameData(replay.length(), true));
  rounds();
  EXPECT_EQ(status().kind, LiveStatusKind::Ended);
  EXPECT_GT(state().live->players[replay.localPlayer()].itemIds.size(), me.itemIds.size());
}

// The simulator's other games in the shapes real games send: the player on team 200, and the
// practice tool alone or beside one bot.
TEST_F(Poller, TheSimulatedGamesFindThePlayerWhereverTheyPlay) {
  struct Case {
    const char *what;
    void (*shape)(test::GameReplay &);
    std::size_t players;
    std::string team;
  } cases[] = {
      {"on team 200", [](test::GameReplay &r) { r.playOnChaos(); }, 10, "CHAOS"},
      {"practice tool", [](test::GameReplay &r) { r.makePracticeTool(false); }, 1, "ORDER"},
      {"practice tool with a bot", [](test::GameReplay &r) { r.makePracticeTool(true); }, 2,
       "ORDER"},
  };
  for (const Case &c : cases) {
    test::GameReplay replay = test::GameReplay::builtIn();
    c.shape(replay);
    game.serveGameData(replay.allGameData(replay.length() / 2, false));
    rounds();
    BridgeState s = state();
    ASSERT_EQ(s.liveStatus.kind, LiveStatusKind::InGame) << c.what;
    ASSERT_EQ(s.live->players.size(), c.players) << c.what;
    std::vector<bool> marked;
    for (const LivePlayer &p : s.live->players)
      marked.push_back(p.isActivePlayer);
    std::vector<bool> expected(c.players, false);
    expected[replay.localPlayer()] = true;
    EXPECT_EQ(marked, expected) << c.what;
    EXPECT_EQ(s.live->players[replay.localPlayer()].team, c.team) << c.what;
  }
}

} // namespace
} // namespace dravine::live
