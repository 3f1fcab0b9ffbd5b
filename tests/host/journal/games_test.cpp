#include <gtest/gtest.h>

#include "game_fixtures.h"
#include "journal/games.h"

namespace dravine::journal {
namespace {

using test::listedGame;
using test::participant;
using test::wholeGame;

TEST(ListedGame, ReadsEveryFieldOfThePlayersParticipant) {
  Json game = listedGame(7, 1700000000000);
  game["participants"][0]["stats"]["roleBoundItem"] = 4011;
  game["participants"][0]["stats"].erase("visionScore");
  game["participants"][0]["stats"]["champLevel"] = 15.0; // not an integer: 0
  game["participants"][0].erase("timeline");
  auto m = parseListedGame(game);
  ASSERT_TRUE(m);
  EXPECT_EQ(
      dumpJson(toJson(*m)),
      R"({"gameId":7,"gameCreation":1700000000000,"gameDuration":1800,"queueId":420,"gameMode":"CLASSIC",)"
      R"("championId":103,"spells":[4,12],"win":true,"kills":3,"deaths":3,"assists":7,)"
      R"("items":[3157,3020,0,0,0,0,3364],"roleBoundItem":4011,"keystone":8112,"subStyle":8200,)"
      R"("cs":160,"gold":10103,"damageToChampions":20103,"visionScore":0,"champLevel":0,)"
      R"("lane":"NONE","role":"NONE","earlySurrender":false,"opponent":null,"opponentRule":0})");
}

// `roleBoundItem` is not in the client's 26.05 schema: without it the slot is empty (0), in the
// player's list and in the whole game alike.
TEST(ListedGame, WithoutARoleBoundItemTheSlotIsEmpty) {
  ASSERT_FALSE(listedGame(7, 1).at("participants")[0].at("stats").contains("roleBoundItem"));
  EXPECT_EQ(parseListedGame(listedGame(7, 1))->roleBoundItem, 0);
  const GameDetail whole = *readWholeGame(wholeGame(7));
  for (const GameTeam &team : whole.teams)
    for (const GamePlayer &player : team.players)
      EXPECT_EQ(player.roleBoundItem, 0);
}

TEST(ListedGame, SkipsWhatCannotBeStored) {
  auto without = [](const char *member) {
    Json game = listedGame(7, 1);
    game.erase(member);
    return game;
  };
  auto with = [](const char *member, Json value) {
    Json game = listedGame(7, 1);
    game[member] = std::move(value);
    return game;
  };
  Json noStats = listedGame(7, 1);
  noStats["participants"][0].erase("stats");
  struct Case {
    const char *name;
    Json game;
    bool stored;
  } cases[] = {
      {"ranked", listedGame(7, 1), true},
      {"ARAM", listedGame(7, 1, "ARAM"), true},
      {"practice tool", listedGame(7, 1, "PRACTICETOOL"), false},
      {"no mode", without("gameMode"), false},
      {"mode not a text", with("gameMode", 3), false},
      {"no participants", without("participants"), false},
      {"empty participants", with("participants", Json::array()), false},
      {"participant without stats", noStats, false},
      {"id missing", without("gameId"), false},
      {"id a text", with("gameId", "7"), false},
      {"id a fraction", with("gameId", 7.5), false},
      {"id past 64 bits", with("gameId", 18446744073709551615ull), false},
      {"not an object", Json::array({1}), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(parseListedGame(c.game).has_value(), c.stored) << c.name;

  Json answer = test::listAnswer(
      {listedGame(3, 30), listedGame(2, 20, "PRACTICETOOL"), listedGame(1, 10, "ARAM")});
  auto games = parseListedGames(answer);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].gameId, 3);
  EXPECT_EQ(games[1].gameId, 1);
  EXPECT_TRUE(parseListedGames(Json{{"games", Json::object()}}).empty());
}

TEST(WholeGame, TeamsAscendWithTheirWinAndPlayersInParticipantOrder) {
  Json game = wholeGame(9);
  // Participants out of team order, and a third team that the teams list does not name.
  std::swap(game["participants"][0], game["participants"][9]);
  game["participants"].push_back(participant(1, 50, "NONE", "NONE"));
  auto detail = readWholeGame(game);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->teams.size(), 3u);
  EXPECT_EQ(detail->teams[0].teamId, 50);
  EXPECT_FALSE(detail->teams[0].win);
  EXPECT_EQ(detail->teams[1].teamId, 100);
  EXPECT_TRUE(detail->teams[1].win);
  EXPECT_FALSE(detail->teams[2].win);
  EXPECT_EQ(detail->teams[1].players.front().championId, 254);
  EXPECT_EQ(detail->teams[1].players.back().championId, 86); // Garen now listed last
  EXPECT_EQ(detail->teams[2].players.front().championId, 412);

  std::string text = dumpJson(toJson(*readWholeGame(wholeGame(9))));
  EXPECT_EQ(text.rfind(R"({"gameId":9,"gameDuration":1800,"teams":[{"teamId":100,"win":true,)"
                       R"("players":[{"championId":86,)",
                       0),
            0u);
  EXPECT_NE(text.find(R"({"championId":61,"spells":[4,14],"kills":1,"deaths":3,"assists":7,)"
                      R"("items":[3157,3020,0,0,0,0,3364],"roleBoundItem":0,"cs":160,"gold":10061,)"
                      R"("damageToChampions":20061,"visionScore":22,"champLevel":15,)"
                      R"("lane":"MIDDLE","role":"SOLO"})"),
            std::string::npos);

  Json noId = wholeGame(9);
  noId["gameId"] = "9";
  Json noParticipants = wholeGame(9);
  noParticipants["participants"] = Json::object();
  EXPECT_FALSE(readWholeGame(noId));
  EXPECT_FALSE(readWholeGame(noParticipants));
  EXPECT_FALSE(readWholeGame(Json(nullptr)));
}

// Each team as (spell1, spell2, lane, role) per player; the expected positions by letter:
// T top, J jungle, M middle, C carry, S support, - none.
struct PositionsCase {
  const char *name;
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string, std::string>> players;
  std::string expected;
};

std::string positionsOf(const PositionsCase &c) {
  std::vector<GamePlayer> players;
  for (const auto &[s1, s2, lane, role] : c.players) {
    GamePlayer p;
    p.spells = {s1, s2};
    p.lane = lane;
    p.role = role;
    players.push_back(p);
  }
  std::string letters;
  for (const auto &position : assignTeamPositions(players))
    letters += position ? "TJMCS"[static_cast<int>(*position)] : '-';
  return letters;
}

TEST(TeamPositions, FollowTheStepsInOrder) {
  constexpr std::int64_t F = 4, X = 12, S = 11;
  const PositionsCase cases[] = {
      {"a usual team",
       {{F, X, "TOP", "SOLO"},
        {F, S, "JUNGLE", "NONE"},
        {F, X, "MIDDLE", "SOLO"},
        {F, X, "BOTTOM", "CARRY"},
        {F, X, "BOTTOM", "SUPPORT"}},
       "TJMCS"},
      {"support and carry both on the bottom lane, the support listed first",
       {{F, X, "TOP", "SOLO"},
        {F, S, "JUNGLE", "NONE"},
        {F, X, "MIDDLE", "SOLO"},
        {F, X, "BOTTOM", "SUPPORT"},
        {F, X, "BOTTOM", "DUO"}},
       "TJMSC"},
      {"two Smite users: jungle only through the last step",
       {{F, S, "TOP", "SOLO"},
        {S, F, "JUNGLE", "NONE"},
        {F, X, "MIDDLE", "SOLO"},
        {F, X, "BOTTOM", "CARRY"},
        {F, X, "NONE", "SUPPORT"}},
       "TJMCS"},
      {"two Smite users and two players left: nobody jungles",
       {{F, S, "NONE", "NONE"},
        {S, F, "JUNGLE", "NONE"},
        {F, X, "MIDDLE", "SOLO"},
        {F, X, "BOTTOM", "CARRY"},
        {F, X, "NONE", "SUPPORT"}},
       "--MCS"},
      {"no Smite: the jungle lane",
       {{F, X, "TOP", "SOLO"},
        {F, X, "JUNGLE", "NONE"},
        {F, X, "MIDDLE", "SOLO"},
        {F, X, "BOTTOM", "CARRY"},
        {F, X, "BOTTOM", "SUPPORT"}},
       "TJMCS"},
      {"a second top laner gets nothing; the last one left fills the free position",
       {{F, X, "TOP", "SOLO"},
        {F, S, "JUNGLE", "NONE"},
        {F, X, "TOP", "SOLO"},
        {F, X, "BOTTOM", "CARRY"},
        {F, X, "NONE", "SUPPORT"}},
       "TJMCS"},
      {"two players left over: nobody is guessed",
       {{F, X, "TOP", "SOLO"},
        {F, S, "JUNGLE", "NONE"},
        {F, X, "TOP", "SOLO"},
        {F, X, "TOP", "CARRY"},
        {F, X, "NONE", "SUPPORT"}},
       "TJ--S"},
  };
  for (const PositionsCase &c : cases)
    EXPECT_EQ(positionsOf(c), c.expected) << c.name;
}

TEST(LaneOpponent, IsTheOtherTeamsPlayerInTheSamePosition) {
  auto orianna = findLaneOpponent(*readWholeGame(wholeGame(9)), 103);
  ASSERT_TRUE(orianna);
  EXPECT_EQ(*orianna, (LaneOpponent{61, 1, 3, 7, 160, 10061, 20061}));
  // The player's champion found in the second team: the first team is the other one.
  EXPECT_EQ(findLaneOpponent(*readWholeGame(wholeGame(9)), 61)->championId, 103);
  EXPECT_EQ(findLaneOpponent(*readWholeGame(wholeGame(9)), 412)->championId, 117);

  Json noPosition = wholeGame(9);
  noPosition["participants"][2]["timeline"]["lane"] = "NONE";
  noPosition["participants"][0]["timeline"]["lane"] = "NONE";
  Json theyHaveNoMid = wholeGame(9);
  theyHaveNoMid["participants"][7]["timeline"]["lane"] = "TOP";
  theyHaveNoMid["participants"][8]["timeline"]["lane"] = "TOP";
  theyHaveNoMid["participants"][5]["timeline"]["lane"] = "NONE";
  Json oneTeam = wholeGame(9);
  for (Json &p : oneTeam["participants"])
    p["teamId"] = 100;
  struct Case {
    const char *name;
    Json game;
    std::int64_t champion;
  } none[] = {
      {"the player gets no position", noPosition, 103},
      {"the other team has nobody in it", theyHaveNoMid, 103},
      {"the champion is not in the game", wholeGame(9), 1},
      {"a single team", oneTeam, 103},
  };
  for (const Case &c : none)
    EXPECT_FALSE(findLaneOpponent(*readWholeGame(c.game), c.champion)) << c.name;
}

TEST(LaneOpponent, InAMirrorMatchThePlayerIsTheOneOfTheirIdentity) {
  const GameDetail mirror = *readWholeGame(test::mirrorGame(9));
  const LaneOpponent theirMid{103, 3, 3, 7, 160, 10103, 20103}; // team 100's player of 103
  const LaneOpponent ownLine{103, 9, 3, 7, 160, 13500, 31000};
  struct Case {
    const char *name;
    PlayerIdentity player;
    std::optional<LaneOpponent> opponent;
  } cases[] = {
      {"by puuid", {"puuid-8", std::nullopt}, theirMid},
      {"by the listed participant number", {"", 8}, theirMid},
      {"a puuid the game does not name, then the number", {"puuid-77", 8}, theirMid},
      {"an identity of another champion", {"", 1}, std::nullopt},
      {"an identity nobody has", {"puuid-77", std::nullopt}, std::nullopt},
      {"no identity: the first player of the champion", {}, ownLine},
  };
  for (const Case &c : cases)
    EXPECT_EQ(findLaneOpponent(mirror, 103, c.player), c.opponent) << c.name;

  // Without participantIdentities the puuid tells nothing and the number decides.
  Json unnamed = test::mirrorGame(9);
  unnamed.erase("participantIdentities");
  EXPECT_EQ(findLaneOpponent(*readWholeGame(unnamed), 103, {"puuid-8", 8}), theirMid);
  EXPECT_EQ(listedParticipantId(test::listedMirrorGame(9, 1)), 8);
  EXPECT_EQ(listedParticipantId(listedGame(9, 1)), 3);
}

StoredMatch match(std::int64_t id, std::int64_t creation, std::uint8_t rule = 3) {
  StoredMatch m = *parseListedGame(listedGame(id, creation));
  m.opponentRule = rule;
  return m;
}

TEST(Merge, AddsTheNewGamesNewestFirst) {
  std::vector<StoredMatch> stored;
  for (int i = 35; i >= 1; --i)
    stored.push_back(match(i, 1000 * i));
  // The client's last 20: games 18 to 35 as stored (still unsearched in the client's view),
  // and two new ones.
  std::vector<StoredMatch> listed;
  listed.push_back(match(37, 37000, 0));
  listed.push_back(match(36, 36000, 0));
  for (int i = 35; i >= 18; --i)
    listed.push_back(match(i, 1000 * i, 0));
  Merged merged = mergeListedGames(stored, listed);
  EXPECT_EQ(merged.newGames, 2u);
  EXPECT_TRUE(merged.changed);
  ASSERT_EQ(merged.matches.size(), 37u);
  EXPECT_EQ(merged.matches.front().gameId, 37);
  EXPECT_EQ(merged.matches.back().gameId, 1);
  EXPECT_EQ(merged.matches[2].opponentRule, 3); // the greater rule stays

  EXPECT_FALSE(mergeListedGames(merged.matches, listed).changed);
  EXPECT_EQ(mergeListedGames(merged.matches, listed).newGames, 0u);
}

TEST(Merge, KeepsAStoredOpponentAndOneEntryPerGame) {
  StoredMatch withOpponent = match(5, 5000);
  withOpponent.opponent = LaneOpponent{61, 1, 2, 3, 4, 5, 6};
  StoredMatch duplicateOld = match(6, 6000);
  StoredMatch duplicateNew = match(6, 6000);
  duplicateNew.kills = 99;
  Merged merged = mergeListedGames({duplicateOld, withOpponent, duplicateNew}, {match(5, 5000, 0)});
  ASSERT_EQ(merged.matches.size(), 2u);
  EXPECT_EQ(merged.matches[0].kills, 99); // the later entry of the file
  EXPECT_EQ(merged.matches[1].opponent, withOpponent.opponent);
  EXPECT_EQ(merged.matches[1].opponentRule, 3);
  EXPECT_TRUE(merged.changed); // the file's duplicate is gone
  EXPECT_EQ(merged.newGames, 0u);

  // Equal creation times: the greater id first.
  Merged tie = mergeListedGames({}, {match(1, 10), match(3, 10), match(2, 10)});
  EXPECT_EQ(tie.matches[0].gameId, 3);
  EXPECT_EQ(tie.matches[2].gameId, 1);
}

TEST(Merge, OnlyUnsearchedGamesOfTheNormalMapAreSearched) {
  StoredMatch aram = match(1, 1, 0);
  aram.gameMode = "ARAM";
  StoredMatch remake = match(2, 2, 0);
  remake.earlySurrender = true;
  // Searched before players were told apart: the player's own line stored as the opponent.
  StoredMatch ownLine = match(4, 4, 3);
  ownLine.opponent =
      LaneOpponent{ownLine.championId, ownLine.kills, ownLine.deaths,           ownLine.assists,
                   ownLine.cs,         ownLine.gold,  ownLine.damageToChampions};
  StoredMatch realMirror = ownLine;
  realMirror.opponent->kills += 1;
  struct Case {
    const char *name;
    StoredMatch game;
    bool searched;
  } cases[] = {
      {"new", match(3, 3, 0), true},
      {"older rule", match(3, 3, 2), true},
      {"searched", match(3, 3, 3), false},
      {"ARAM", aram, false},
      {"remake", remake, false},
      {"own line as opponent", ownLine, true},
      {"a mirror opponent of their own", realMirror, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(needsOpponentSearch(c.game), c.searched) << c.name;
}

} // namespace
} // namespace dravine::journal
