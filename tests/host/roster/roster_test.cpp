// Who is in the game while it loads: the session's seats read, each player's numbers reduced,
// and the bounded reading against our fake League Client.
#include <gtest/gtest.h>

#include "fake_league_client.h"
#include "fake_roster_model.h"
#include "roster/fetch.h"
#include "roster/roster.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::roster {
namespace {

using test::FakeAnswer;
using test::FakeRosterModel;

Json seat(std::string puuid, std::int64_t champion, Json extra = Json::object()) {
  Json entry{{"puuid", std::move(puuid)}, {"championId", champion}, {"selectedPosition", "TOP"}};
  entry.update(extra);
  return entry;
}

Json session(std::string phase, Json teamOne, Json teamTwo = Json::array()) {
  return Json{
      {"phase", std::move(phase)},
      {"gameData",
       {{"gameId", 77},
        {"queue", {{"id", 420}}},
        {"teamOne", teamOne},
        {"teamTwo", teamTwo},
        {"playerChampionSelections", Json::array({{{"puuid", "late"}, {"championId", 222}}})}}}};
}

TEST(RosterSeats, OnlyAGameThatLeftChampionSelectHasSeats) {
  const Json team = Json::array({seat("a", 103)});
  for (const char *phase : {"Lobby", "Matchmaking", "ChampSelect", "EndOfGame"})
    EXPECT_FALSE(readSeatedGame(session(phase, team))) << phase;
  for (const char *phase : {"GameStart", "InProgress", "Reconnect"})
    EXPECT_TRUE(readSeatedGame(session(phase, team))) << phase;
  EXPECT_FALSE(readSeatedGame(Json{{"phase", "InProgress"}})); // no game data yet
  EXPECT_FALSE(readSeatedGame(session("InProgress", Json::array())));
}

TEST(RosterSeats, NamesChampionsAndPositionsReadAsTheClientSendsThem) {
  const Json one = Json::array({
      seat("a", 103, {{"gameName", "Quill"}, {"tagLine", "EUW"}, {"summonerName", ""}}),
      seat("b", 0, {{"summonerName", "Old Name"}, {"selectedPosition", "NONE"}}),
      seat("", 86, {{"summonerName", "Garen Bot"}}), // a bot: no PUUID
  });
  const Json two = Json::array({seat("late", 0, {{"isAutofilled", true}})});
  auto game = readSeatedGame(session("InProgress", one, two));
  ASSERT_TRUE(game);
  EXPECT_EQ(game->gameId, 77);
  EXPECT_EQ(game->queueId, 420);
  ASSERT_EQ(game->seats.size(), 4u);
  EXPECT_EQ(game->seats[0].riotId, "Quill#EUW");
  EXPECT_EQ(game->seats[0].teamId, 100);
  EXPECT_EQ(game->seats[1].riotId, "Old Name");
  EXPECT_EQ(game->seats[1].position, "");
  EXPECT_EQ(game->seats[1].championId, 0);
  EXPECT_EQ(game->seats[2].puuid, "");
  EXPECT_EQ(game->seats[3].teamId, 200);
  EXPECT_EQ(game->seats[3].championId, 222); // from the champion selections
  EXPECT_EQ(game->seats[3].autofilled, true);
  EXPECT_EQ(game->seats[0].autofilled, std::nullopt);
}

Json listed(std::int64_t champion, bool win, std::int64_t duration = 1800, bool remake = false) {
  return Json{{"gameId", 1},
              {"gameMode", "CLASSIC"},
              {"gameDuration", duration},
              {"participants",
               Json::array({{{"championId", champion},
                             {"stats", {{"win", win}, {"gameEndedInEarlySurrender", remake}}}}})}};
}

Json list(std::vector<Json> games) { return Json{{"games", {{"games", games}}}}; }

TEST(RosterNumbers, StandingMasteryAndFormReduceTheAnswers) {
  Json solo{{"queues", Json::array({{{"queueType", "RANKED_FLEX_SR"}, {"tier", "GOLD"}},
                                    {{"queueType", "RANKED_SOLO_5x5"},
                                     {"tier", "EMERALD"},
                                     {"division", "II"},
                                     {"leaguePoints", 41},
                                     {"wins", 30},
                                     {"losses", 25}}})}};
  EXPECT_EQ(standingFrom(solo), (Standing{"EMERALD", "II", 41, 30, 25}));
  EXPECT_EQ(standingFrom(Json{{"queues", Json::array()}}), Standing{});
  EXPECT_EQ(standingFrom(Json("nonsense")), Standing{});

  Json masteries =
      Json::array({{{"championId", 1}, {"championLevel", 7}, {"championPoints", 9}},
                   {{"championId", 103}, {"championLevel", 5}, {"championPoints", 42}}});
  EXPECT_EQ(masteryFrom(masteries, 103), (Mastery{5, 42}));
  EXPECT_EQ(masteryFrom(masteries, 86), Mastery{});

  // Newest first: two wins, a remake that breaks nothing, then a loss.
  Form form = formFrom(list({listed(103, true), listed(86, true), listed(103, false, 200),
                             listed(103, false, 1800, true), listed(103, false)}),
                       103);
  EXPECT_EQ(form, (Form{3, 2, 1, 2}));
  EXPECT_EQ(formFrom(list({listed(86, false), listed(86, false), listed(86, true)}), 103),
            (Form{3, 0, 0, -2}));
  EXPECT_EQ(formFrom(Json::object(), 103), Form{});
}

class RosterFetchTest : public ::testing::Test {
protected:
  void SetUp() override {
    environment.discovery.listProcesses = [this] {
      return std::optional(std::vector<platform::ProcessInfo>{
          test::clientProcess({"--app-port=" + std::to_string(fake.port()),
                               "--remoting-auth-token=" + fake.password()})});
    };
    environment.discovery.fixedLockfile = "/nonexistent/dravine/lockfile";
    environment.trustedRoots = {std::string(test::testRootPem())};
    fake.answerJson("/lol-summoner/v1/current-summoner", Json{{"puuid", "self"}});
  }

  // Ten players in champion-select form, the local player in the third cell.
  static Json champSelect() {
    Json mine = Json::array(), theirs = Json::array();
    const std::int64_t champions[10] = {86, 254, 103, 81, 117, 777, 121, 61, 222, 412};
    for (int i = 0; i < 10; ++i)
      (i < 5 ? mine : theirs)
          .push_back({{"cellId", i}, {"championId", champions[i]}, {"assignedPosition", ""}});
    return Json{{"gameId", 9001},
                {"queueId", 420},
                {"localPlayerCellId", 2},
                {"myTeam", mine},
                {"theirTeam", theirs}};
  }

  std::size_t requestsOfPlayers() const {
    std::size_t count = 0;
    for (const auto &r : fake.requests())
      if (r.target.find("sim-puuid-") != std::string::npos ||
          r.target.find("/self") != std::string::npos)
        ++count;
    return count;
  }

  test::FakeLeagueClient fake;
  FakeRosterModel model{fake};
  lcu::Environment environment;
  RosterCache cache;
};

TEST_F(RosterFetchTest, TenPlayersWithTheFailingOneLeftEmpty) {
  model.startGame(champSelect(), "self", "Simulated#SIM");
  Json roster = test::runSync(getGameRoster(environment, cache)).value();
  EXPECT_EQ(roster["gameId"], 9001);
  const Json &players = roster["players"];
  ASSERT_EQ(players.size(), 10u);
  EXPECT_EQ(players[2]["self"], true);
  EXPECT_EQ(players[2]["riotId"], "Simulated#SIM");
  EXPECT_EQ(players[0]["position"], "TOP");
  EXPECT_EQ(players[5]["teamId"], 200);
  EXPECT_EQ(players[FakeRosterModel::kFailing]["soloDuo"], Json(nullptr));
  EXPECT_EQ(players[FakeRosterModel::kFailing]["mastery"], Json(nullptr));
  EXPECT_EQ(players[FakeRosterModel::kFailing]["form"], Json(nullptr));
  EXPECT_EQ(players[FakeRosterModel::kUnranked]["soloDuo"]["tier"], "");
  EXPECT_EQ(players[FakeRosterModel::kFirstTime]["mastery"]["level"], 0);
  EXPECT_EQ(players[FakeRosterModel::kFirstTime]["form"]["championGames"], 0);
  EXPECT_EQ(players[FakeRosterModel::kStreak]["form"]["streak"], 5);
  EXPECT_EQ(players[FakeRosterModel::kAutofilled]["autofilled"], true);
  EXPECT_NE(players[0]["soloDuo"]["tier"], "");
  EXPECT_EQ(requestsOfPlayers(), 30u); // three per player, no retries

  // Shown again, the roster comes from the one reading of this game.
  EXPECT_EQ(test::runSync(getGameRoster(environment, cache)).value(), roster);
  EXPECT_EQ(requestsOfPlayers(), 30u);
}

TEST_F(RosterFetchTest, NothingIsAskedBeforeTheGameLeavesChampionSelect) {
  fake.answerJson(
      kGameflowSessionPath,
      Json{{"phase", "ChampSelect"}, {"gameData", {{"gameId", 1}, {"teamOne", Json::array()}}}});
  EXPECT_EQ(test::runSync(getGameRoster(environment, cache)).value(), Json(nullptr));
  fake.forget("GET", kGameflowSessionPath);
  EXPECT_EQ(test::runSync(getGameRoster(environment, cache)).value(), Json(nullptr)); // 404
  EXPECT_EQ(requestsOfPlayers(), 0u);
}

TEST_F(RosterFetchTest, AClientThatAsksUsToSlowDownIsAskedNothingMore) {
  model.startGame(champSelect(), "self", "Simulated#SIM");
  fake.answer("GET", "/lol-summoner/v1/current-summoner", FakeAnswer{429, "{}"});
  Json roster = test::runSync(getGameRoster(environment, cache)).value();
  EXPECT_EQ(roster["players"].size(), 10u);
  EXPECT_EQ(requestsOfPlayers(), 0u);
  EXPECT_EQ(roster["players"][2]["self"], false);
}

TEST_F(RosterFetchTest, NoClientIsTheCodeThePageKnows) {
  environment.discovery.listProcesses = [] {
    return std::optional(std::vector<platform::ProcessInfo>{});
  };
  EXPECT_EQ(test::runSync(getGameRoster(environment, cache)).error().text(), "noClient");
}

} // namespace
} // namespace dravine::roster
