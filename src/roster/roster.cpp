#include "roster/roster.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/json_read.h"
#include "journal/games.h"
#include "journal/ranked.h"

namespace dravine::roster {

using json_read::booleanAt;
using json_read::integerAt;
using json_read::textAt;

namespace {

// A game this short was a remake, as the home view counts it.
constexpr std::int64_t kRemakeSeconds = 300;
constexpr std::array<std::string_view, 3> kPastChampSelect = {"GameStart", "InProgress",
                                                              "Reconnect"};

std::optional<std::string> nameOf(const Json &player) {
  auto gameName = textAt(player, "gameName");
  if (gameName && !gameName->empty()) {
    auto tagLine = textAt(player, "tagLine");
    return tagLine && !tagLine->empty() ? *gameName + "#" + *tagLine : *gameName;
  }
  for (const char *key : {"riotId", "summonerName"})
    if (auto name = textAt(player, key); name && !name->empty()) return name;
  return std::nullopt;
}

// A seat's champion, from the seat itself or else from the session's champion selections.
std::int64_t championOf(const Json &player, const Json &gameData, const std::string &puuid) {
  if (auto id = integerAt(player, "championId"); id && *id > 0) return *id;
  auto selections = gameData.find("playerChampionSelections");
  if (puuid.empty() || selections == gameData.end() || !selections->is_array()) return 0;
  for (const Json &selection : *selections)
    if (textAt(selection, "puuid") == puuid) return integerAt(selection, "championId", 0);
  return 0;
}

void readTeam(const Json &gameData, const char *key, std::int64_t teamId,
              std::vector<Seat> &seats) {
  auto team = gameData.find(key);
  if (team == gameData.end() || !team->is_array()) return;
  for (const Json &player : *team) {
    if (!player.is_object() || seats.size() >= kMaxPlayers) continue;
    Seat seat;
    seat.puuid = textAt(player, "puuid").value_or("");
    seat.teamId = teamId;
    seat.championId = championOf(player, gameData, seat.puuid);
    seat.position = textAt(player, "selectedPosition").value_or("");
    if (seat.position == "NONE" || seat.position == "INVALID") seat.position.clear();
    seat.riotId = nameOf(player);
    seat.autofilled = booleanAt(player, "isAutofilled");
    seats.push_back(std::move(seat));
  }
}

} // namespace

std::string rankedStatsPath(const std::string &puuid) {
  return "/lol-ranked/v1/ranked-stats/" + puuid;
}
std::string masteryPath(const std::string &puuid) {
  return "/lol-champion-mastery/v1/" + puuid + "/champion-mastery";
}
std::string recentGamesPath(const std::string &puuid) {
  return "/lol-match-history/v1/products/lol/" + puuid +
         "/matches?begIndex=0&endIndex=" + std::to_string(kRecentGames - 1);
}

std::optional<SeatedGame> readSeatedGame(const Json &session) {
  auto phase = textAt(session, "phase");
  if (!phase || std::ranges::find(kPastChampSelect, *phase) == kPastChampSelect.end())
    return std::nullopt;
  auto gameData = session.find("gameData");
  if (gameData == session.end() || !gameData->is_object()) return std::nullopt;
  SeatedGame game;
  game.gameId = integerAt(*gameData, "gameId", 0);
  if (auto queue = gameData->find("queue"); queue != gameData->end() && queue->is_object())
    game.queueId = integerAt(*queue, "id", 0);
  readTeam(*gameData, "teamOne", 100, game.seats);
  readTeam(*gameData, "teamTwo", 200, game.seats);
  if (game.seats.empty()) return std::nullopt;
  return game;
}

Standing standingFrom(const Json &rankedStats) {
  Standing standing;
  for (const RankedEntry &entry : journal::rankedListFrom(rankedStats)) {
    if (entry.queue != journal::kSoloDuoQueue) continue;
    standing.tier = entry.tier;
    standing.division = entry.division;
    standing.lp = entry.lp;
    standing.wins = entry.wins;
    standing.losses = entry.losses;
  }
  return standing;
}

Mastery masteryFrom(const Json &masteries, std::int64_t championId) {
  if (!masteries.is_array()) return {};
  for (const Json &entry : masteries)
    if (integerAt(entry, "championId") == championId)
      return Mastery{integerAt(entry, "championLevel", 0), integerAt(entry, "championPoints", 0)};
  return {};
}

Form formFrom(const Json &matchList, std::int64_t championId) {
  Form form;
  bool streakOpen = true;
  for (const StoredMatch &game : journal::parseListedGames(matchList)) {
    if (game.earlySurrender || game.gameDuration < kRemakeSeconds) continue; // says nothing
    ++form.recentGames;
    if (game.championId == championId) {
      ++form.championGames;
      if (game.win) ++form.championWins;
    }
    if (!streakOpen) continue;
    if (form.streak == 0 || (form.streak > 0) == game.win)
      form.streak += game.win ? 1 : -1;
    else
      streakOpen = false;
  }
  return form;
}

Json toJson(const RosterPlayer &p) {
  return Json{{"teamId", p.seat.teamId},
              {"championId", p.seat.championId},
              {"position", p.seat.position},
              {"riotId", record::writeValue(p.seat.riotId)},
              {"self", p.self},
              {"autofilled", record::writeValue(p.seat.autofilled)},
              {"soloDuo", record::writeValue(p.soloDuo)},
              {"mastery", record::writeValue(p.mastery)},
              {"form", record::writeValue(p.form)}};
}

Json toJson(const GameRoster &roster) { return record::write(roster); }

} // namespace dravine::roster
