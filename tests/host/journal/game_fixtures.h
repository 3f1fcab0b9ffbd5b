// The client's match data, written the way the client sends it, for the journal's tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/json.h"

namespace dravine::test {

inline constexpr std::int64_t kFlash = 4, kTeleport = 12, kIgnite = 14, kHeal = 7, kExhaust = 3,
                              kSmiteSpell = 11;

// One participant with believable numbers that follow from the champion id; as in the client's
// 26.05 schema, its stats have no `roleBoundItem`.
inline Json participant(std::int64_t championId, std::int64_t teamId, const std::string &lane,
                        const std::string &role, std::int64_t spell1 = kFlash,
                        std::int64_t spell2 = kTeleport) {
  return Json{{"championId", championId},
              {"participantId", 1},
              {"spell1Id", spell1},
              {"spell2Id", spell2},
              {"teamId", teamId},
              {"stats",
               {{"assists", 7},
                {"champLevel", 15},
                {"deaths", 3},
                {"gameEndedInEarlySurrender", false},
                {"goldEarned", 10000 + championId},
                {"item0", 3157},
                {"item1", 3020},
                {"item2", 0},
                {"item3", 0},
                {"item4", 0},
                {"item5", 0},
                {"item6", 3364},
                {"kills", championId % 10},
                {"neutralMinionsKilled", 10},
                {"perk0", 8112},
                {"perkSubStyle", 8200},
                {"totalDamageDealtToChampions", 20000 + championId},
                {"totalMinionsKilled", 150},
                {"visionScore", 22},
                {"win", teamId == 100}}},
              {"timeline", {{"lane", lane}, {"role", role}}}};
}

inline Json withNumber(Json participant, std::int64_t participantId) {
  participant["participantId"] = participantId;
  return participant;
}

// A game of the player's list: only the player's own participant, numbered as in `wholeGame`.
inline Json listedGame(std::int64_t gameId, std::int64_t creation,
                       const std::string &mode = "CLASSIC", std::int64_t championId = 103) {
  return Json{{"gameId", gameId},
              {"gameCreation", creation},
              {"gameDuration", 1800},
              {"queueId", mode == "ARAM" ? 450 : 420},
              {"gameMode", mode},
              {"participants",
               Json::array({withNumber(participant(championId, 100, "MIDDLE", "SOLO"), 3)})}};
}

inline Json listAnswer(std::vector<Json> games) {
  return Json{{"accountId", 1}, {"games", {{"gameCount", games.size()}, {"games", games}}}};
}

// Team 100: Garen top, Vi jungle (Smite), the player's champion mid, Ezreal and Lulu bottom.
// Team 200: Yone, Kha'Zix (Smite), Orianna, Jinx, Thresh in the same positions.
inline Json wholeGame(std::int64_t gameId, std::int64_t playerChampion = 103) {
  Json players = Json::array({
      participant(86, 100, "TOP", "SOLO"),
      participant(254, 100, "JUNGLE", "NONE", kFlash, kSmiteSpell),
      participant(playerChampion, 100, "MIDDLE", "SOLO", kFlash, kIgnite),
      participant(81, 100, "BOTTOM", "CARRY", kFlash, kHeal),
      participant(117, 100, "BOTTOM", "SUPPORT", kFlash, kExhaust),
      participant(777, 200, "TOP", "SOLO"),
      participant(121, 200, "JUNGLE", "NONE", kFlash, kSmiteSpell),
      participant(61, 200, "MIDDLE", "SOLO", kFlash, kIgnite),
      participant(222, 200, "BOTTOM", "CARRY", kFlash, kHeal),
      participant(412, 200, "BOTTOM", "SUPPORT", kFlash, kExhaust),
  });
  for (std::size_t i = 0; i < players.size(); ++i)
    players[i]["participantId"] = i + 1;
  return Json{{"gameId", gameId},
              {"gameDuration", 1800},
              {"gameMode", "CLASSIC"},
              {"participants", players},
              {"teams", Json::array({{{"teamId", 100}, {"win", "Win"}},
                                     {{"teamId", 200}, {"win", "Fail"}}})}};
}

// A mirror match as blind pick and the bot queues allow: both middle players on champion 103,
// the player on team 200 (participant 8) with numbers of their own, and every player named in
// `participantIdentities` by the puuid "puuid-" + their participant number.
inline Json mirrorGame(std::int64_t gameId) {
  Json game = wholeGame(gameId);
  Json &player = game["participants"][7];
  player["championId"] = 103;
  player["stats"]["kills"] = 9;
  player["stats"]["goldEarned"] = 13500;
  player["stats"]["totalDamageDealtToChampions"] = 31000;
  Json identities = Json::array();
  for (const Json &p : game["participants"]) {
    const std::int64_t id = p["participantId"];
    identities.push_back(Json{{"participantId", id},
                              {"player",
                               {{"gameName", "Player" + std::to_string(id)},
                                {"tagLine", "T" + std::to_string(id)},
                                {"puuid", "puuid-" + std::to_string(id)}}}});
  }
  game["participantIdentities"] = identities;
  return game;
}

// The mirror match as the player's list holds it: the player's participant and identity alone.
inline Json listedMirrorGame(std::int64_t gameId, std::int64_t creation) {
  Json game = mirrorGame(gameId);
  game["gameCreation"] = creation;
  game["queueId"] = 430;
  game["participants"] = Json::array({game["participants"][7]});
  game["participantIdentities"] = Json::array({game["participantIdentities"][7]});
  game.erase("teams");
  return game;
}

} // namespace dravine::test
