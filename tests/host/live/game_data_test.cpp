#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "live/game_data.h"

namespace dravine::live {
namespace {

Json withPlayers(Json players, Json active = Json{{"riotId", "Me#EUW"}}) {
  return Json{{"activePlayer", std::move(active)},
              {"allPlayers", std::move(players)},
              {"events", Json{{"Events", Json::array()}}},
              {"gameData", Json{{"gameMode", "CLASSIC"}, {"gameTime", 12.5}, {"mapNumber", 11}}}};
}

TEST(GameData, ChampionNamePrefixRules) {
  struct Case {
    const char *what;
    Json player;
    std::string champion;
  } cases[] = {
      {"prefix and name", Json{{"rawChampionName", "game_character_displayname_Ahri"}}, "Ahri"},
      {"prefix wins over the localized name",
       Json{{"rawChampionName", "game_character_displayname_MonkeyKing"},
            {"championName", "Wukong"}},
       "MonkeyKing"},
      {"the prefix alone", Json{{"rawChampionName", "game_character_displayname_"}}, ""},
      {"no raw name", Json{{"championName", "Ahri"}}, "Ahri"},
      {"another raw name", Json{{"rawChampionName", "Ahri"}, {"championName", "Fox"}}, "Fox"},
      {"raw name not a text", Json{{"rawChampionName", 7}, {"championName", "Ahri"}}, "Ahri"},
      {"nothing usable", Json{{"rawChampionName", 7}, {"championName", 7}}, ""},
  };
  for (const Case &c : cases) {
    LiveGame game = reduceGameData(withPlayers(Json::array({c.player})));
    ASSERT_EQ(game.players.size(), 1u) << c.what;
    EXPECT_EQ(game.players[0].champion, c.champion) << c.what;
  }
}

TEST(GameData, ItemsWithoutAWholeItemIdAreSkipped) {
  Json player{
      {"items", Json::array({Json{{"itemID", 3157}}, Json{{"slot", 1}}, Json{{"itemID", 3.0}},
                             Json{{"itemID", "3020"}}, 17, Json{{"itemID", -1}},
                             Json{{"itemID", 18446744073709551615ull}}})}};
  LiveGame game = reduceGameData(withPlayers(Json::array({player})));
  EXPECT_EQ(game.players[0].itemIds, (std::vector<std::int64_t>{3157, -1}));
}

TEST(GameData, TheActivePlayerIsFoundByRiotIdElseSummonerName) {
  Json players = Json::array({
      Json{{"riotId", "Other#EUW"}, {"summonerName", "Me#EUW"}}, Json{{"riotId", "Me#EUW"}},
      Json{{"riotId", ""}, {"summonerName", "Me#EUW"}}, // an empty Riot ID counts as none
      Json{{"summonerName", "me#euw"}},                 // byte for byte
  });
  LiveGame game = reduceGameData(withPlayers(players));
  std::vector<bool> active;
  for (const LivePlayer &p : game.players)
    active.push_back(p.isActivePlayer);
  EXPECT_EQ(active, (std::vector<bool>{false, true, true, false}));

  // Without a name of the active player nobody is active; a spectator's game has none.
  for (Json spectator : {Json{{"error", "Spectator mode doesn't currently support this feature"}},
                         Json("Me#EUW"), Json{{"riotId", ""}, {"summonerName", ""}}}) {
    LiveGame watched = reduceGameData(withPlayers(Json::array({Json{{"riotId", ""}}}), spectator));
    EXPECT_FALSE(watched.players[0].isActivePlayer) << spectator;
  }
}

TEST(GameData, TheActivePlayersGoldIsWholeAndNeverNegative) {
  const Json players = Json::array({Json{{"riotId", "Me#EUW"}}});
  EXPECT_EQ(reduceGameData(withPlayers(players, {{"riotId", "Me#EUW"}, {"currentGold", 872.9}}))
                .activeGold,
            872);
  for (Json active : {Json{{"riotId", "Me#EUW"}, {"currentGold", -3.0}},
                      Json{{"riotId", "Me#EUW"}, {"currentGold", "lots"}},
                      Json{{"error", "Spectator mode doesn't currently support this feature"}}})
    EXPECT_EQ(reduceGameData(withPlayers(players, active)).activeGold, 0) << active;
}

// The names as games since Riot IDs send them: the active player "Name#TAG", the same player
// in `allPlayers` by game name alone or with the Riot ID's parts; bots named "X Bot" or after
// their champion; spectators without an active player.
TEST(GameData, TheActivePlayerIsFoundInTodaysNameShapes) {
  auto human = [](Json names) {
    names["isBot"] = false;
    return names;
  };
  auto bot = [](const char *name) { return Json{{"summonerName", name}, {"isBot", true}}; };
  const Json tagged{{"summonerName", "Tamsin#K9Q"}};
  struct Case {
    const char *what;
    Json active;
    Json players;
    std::vector<bool> marked;
  } cases[] = {
      {"game name alone in allPlayers, bots named after champions",
       tagged,
       Json::array({human({{"summonerName", "Tamsin"}}), bot("Ezreal"), bot("Tamsin"),
                    human({{"summonerName", "Orrin"}})}),
       {true, false, false, false}},
      {"Riot ID parts on both sides",
       Json{{"riotId", "Tamsin#K9Q"}, {"riotIdGameName", "Tamsin"}, {"riotIdTagLine", "K9Q"}},
       Json::array({human({{"riotIdGameName", "Orrin"}, {"summonerName", "Orrin"}}),
                    human({{"riotIdGameName", "Tamsin"},
                           {"riotIdTagLine", "K9Q"},
                           {"summonerName", "Tamsin"}})}),
       {false, true}},
      {"the game name part of a tagged summoner name",
       tagged,
       Json::array({human({{"summonerName", "Tamsin#EUW"}}), human({{"summonerName", "Orrin"}})}),
       {true, false}},
      {"an exact match wins over game names",
       tagged,
       Json::array({human({{"summonerName", "Tamsin"}}), human({{"summonerName", "Tamsin#K9Q"}})}),
       {false, true}},
      {"two players with the game name: nobody is sure",
       tagged,
       Json::array({human({{"summonerName", "Tamsin"}}),
                    human({{"riotIdGameName", "Tamsin"}, {"riotIdTagLine", "Z1"}})}),
       {false, false}},
      {"practice tool: alone", tagged, Json::array({human({{"summonerName", "Tamsin"}})}), {true}},
      {"practice tool: a bot named \"X Bot\"",
       tagged,
       Json::array({human({{"summonerName", "Tamsin"}}), bot("Karthus Bot")}),
       {true, false}},
      {"a bot never matches, even exactly",
       tagged,
       Json::array({bot("Tamsin#K9Q"), bot("Tamsin")}),
       {false, false}},
      {"a spectator has nobody active",
       Json{{"error", "Spectator mode doesn't currently support this feature"}},
       Json::array({human({{"summonerName", "Tamsin"}}), human({{"summonerName", "Orrin"}})}),
       {false, false}},
      {"an empty game name matches nobody",
       Json{{"summonerName", "#K9Q"}},
       Json::array({human({{"summonerName", ""}}), human({{"summonerName", "#Z1"}})}),
       {false, false}},
  };
  for (const Case &c : cases) {
    LiveGame game = reduceGameData(withPlayers(c.players, c.active));
    std::vector<bool> marked;
    for (const LivePlayer &p : game.players)
      marked.push_back(p.isActivePlayer);
    EXPECT_EQ(marked, c.marked) << c.what;
  }
}

// The fixtures of tests/fixtures/live, written by its make-fixtures.py in the shapes of real
// captures: today's games, the practice tool alone and with a bot, a ranked game of 2021 and a
// spectated one.
TEST(GameData, GamesInTheShapesOfRealCapturesHaveTheirOnePlayer) {
  const std::filesystem::path folder =
      std::filesystem::path(DRAVINE_SOURCE_DIR) / "tests/fixtures/live";
  const Json expected = parseJson(readWholeFile(folder / "expected.json").value()).value();
  ASSERT_GE(expected.at("activePlayer").size(), 6u);
  for (const auto &[name, place] : expected.at("activePlayer").items()) {
    const Json data = parseJson(readWholeFile(folder / (name + ".json")).value()).value();
    LiveGame game = reduceGameData(data);
    ASSERT_EQ(game.players.size(), data.at("allPlayers").size()) << name;
    std::vector<bool> marked, wanted(game.players.size(), false);
    if (place.is_number()) wanted[place.get<std::size_t>()] = true;
    for (std::size_t i = 0; i < game.players.size(); ++i) {
      marked.push_back(game.players[i].isActivePlayer);
      // Slots as sent: a repeated item stays twice, an empty position stays empty.
      const Json &source = data.at("allPlayers")[i];
      EXPECT_EQ(game.players[i].itemIds.size(), source.at("items").size()) << name << " " << i;
      EXPECT_EQ(game.players[i].position, source.at("position")) << name << " " << i;
    }
    EXPECT_EQ(marked, wanted) << name;
  }
}

TEST(GameData, WrongTypesReadAsDefaults) {
  Json data{{"activePlayer", Json{{"riotId", "Me#EUW"}}},
            {"allPlayers", Json::array({Json{{"riotId", "Me#EUW"},
                                             {"team", "ORDER"},
                                             {"position", "MIDDLE"},
                                             {"level", 11.0},
                                             {"isDead", "yes"},
                                             {"scores", Json{{"kills", 3},
                                                             {"deaths", "1"},
                                                             {"assists", 9223372036854775807ll},
                                                             {"creepScore", 180}}},
                                             {"items", Json::object()}},
                                        42})},
            {"events", Json{{"Events", Json::object()}}},
            {"gameData", Json{{"gameMode", 1}, {"gameTime", 600}, {"mapNumber", 11.5}}}};
  LiveGame game = reduceGameData(data);
  EXPECT_EQ(game.gameTime, 600.0);
  EXPECT_EQ(game.gameMode, "");
  EXPECT_EQ(game.mapNumber, 0);
  EXPECT_EQ(game.eventCount, 0u);
  ASSERT_EQ(game.players.size(), 2u);
  const LivePlayer &me = game.players[0];
  EXPECT_TRUE(me.isActivePlayer);
  EXPECT_EQ(me.team, "ORDER");
  EXPECT_EQ(me.position, "MIDDLE");
  EXPECT_EQ(me.level, 0);
  EXPECT_FALSE(me.isDead);
  EXPECT_EQ(me.kills, 3);
  EXPECT_EQ(me.deaths, 0);
  EXPECT_EQ(me.assists, 9223372036854775807ll);
  EXPECT_EQ(me.creepScore, 180);
  EXPECT_TRUE(me.itemIds.empty());
  EXPECT_EQ(game.players[1], LivePlayer{}) << "a player that is not an object";

  LiveGame empty = reduceGameData(Json{{"gameData", "loading"}, {"allPlayers", "none"}});
  EXPECT_EQ(empty, LiveGame{});
}

TEST(GameData, GameEndIsAnEventObjectNamedGameEnd) {
  auto ended = [](Json events) { return hasGameEnded(Json{{"events", Json{{"Events", events}}}}); };
  EXPECT_TRUE(
      ended(Json::array({Json{{"EventName", "GameStart"}}, Json{{"EventName", "GameEnd"}}})));
  EXPECT_FALSE(ended(Json::array({Json{{"EventName", "GameStart"}}})));
  EXPECT_FALSE(ended(Json::array({"GameEnd", Json{{"EventName", "gameend"}}})));
  EXPECT_FALSE(ended(Json{{"EventName", "GameEnd"}}));
  EXPECT_FALSE(hasGameEnded(Json{{"events", "GameEnd"}}));
}

TEST(GameData, StatusesAsTheLogWritesThem) {
  EXPECT_EQ(statusLogText({LiveStatusKind::NoGame}), "NoGame");
  EXPECT_EQ(statusLogText({LiveStatusKind::Loading}), "Loading");
  EXPECT_EQ(statusLogText({LiveStatusKind::InGame}), "InGame");
  EXPECT_EQ(statusLogText({LiveStatusKind::Ended}), "Ended");
  EXPECT_EQ(statusLogText({LiveStatusKind::Detached}), "Detached");
  EXPECT_EQ(statusLogText({LiveStatusKind::Error, "say \"hi\"\n\\"}), R"(Error("say \"hi\"\n\\"))");
}

} // namespace
} // namespace dravine::live
