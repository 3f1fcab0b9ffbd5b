#include "live/game_data.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/json_read.h"

namespace dravine::live {

namespace {

constexpr std::string_view kChampionPrefix = "game_character_displayname_";

std::string textOr(const Json &object, std::string_view key) {
  return json_read::textAt(object, key).value_or("");
}

// A player's name as the game spells it: the Riot ID, else the summoner name; empty texts
// count as none.
std::optional<std::string> playerName(const Json &player) {
  for (std::string_view key : {"riotId", "summonerName"}) {
    auto name = json_read::textAt(player, key);
    if (name && !name->empty()) return name;
  }
  return std::nullopt;
}

std::string championOf(const Json &player) {
  if (auto raw = json_read::textAt(player, "rawChampionName");
      raw && raw->starts_with(kChampionPrefix))
    return raw->substr(kChampionPrefix.size());
  return textOr(player, "championName");
}

// The game name of a Riot ID: the text before its '#', or all of it without one.
std::string_view gameNamePart(std::string_view name) { return name.substr(0, name.find('#')); }

bool isBot(const Json &player) { return json_read::booleanAt(player, "isBot").value_or(false); }

// The game names a human player answers to: `riotIdGameName`, and the part before '#' of
// `riotId` and of `summonerName`.
bool answersToGameName(const Json &player, std::string_view gameName) {
  if (auto own = json_read::textAt(player, "riotIdGameName"); own && *own == gameName) return true;
  for (std::string_view key : {"riotId", "summonerName"})
    if (auto name = json_read::textAt(player, key); name && gameNamePart(*name) == gameName)
      return true;
  return false;
}

// Which of the players is the one at this computer. Since Riot IDs the game names the active
// player "Name#TAG" while `allPlayers` may say "Name" alone, so an exact match of the names
// comes first and the game name alone is taken only when it points at exactly one human.
// Bots never count: practice-tool bots are named after their champion, as a player may be.
std::vector<bool> activePlayers(const Json &active, const Json &players) {
  std::vector<bool> marked(players.size(), false);
  if (!active.is_object()) return marked;
  const std::optional<std::string> activeName = playerName(active);
  if (!activeName) return marked;
  auto human = [&](std::size_t i) { return players[i].is_object() && !isBot(players[i]); };

  bool found = false;
  for (std::size_t i = 0; i < players.size(); ++i)
    if (human(i) && playerName(players[i]) == activeName) {
      marked[i] = true;
      found = true;
    }
  if (found) return marked;

  std::string gameName = textOr(active, "riotIdGameName");
  if (gameName.empty()) gameName = std::string(gameNamePart(*activeName));
  if (gameName.empty()) return marked;
  std::optional<std::size_t> only;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (!human(i) || !answersToGameName(players[i], gameName)) continue;
    if (only) return marked; // two players share the game name: nobody is sure
    only = i;
  }
  if (only) marked[*only] = true;
  return marked;
}

LivePlayer reducePlayer(const Json &player, bool isActive) {
  LivePlayer out;
  if (!player.is_object()) return out;
  out.isActivePlayer = isActive;
  out.team = textOr(player, "team");
  out.champion = championOf(player);
  out.position = textOr(player, "position");
  out.level = json_read::integerAt(player, "level", 0);
  if (auto scores = player.find("scores"); scores != player.end() && scores->is_object()) {
    out.kills = json_read::integerAt(*scores, "kills", 0);
    out.deaths = json_read::integerAt(*scores, "deaths", 0);
    out.assists = json_read::integerAt(*scores, "assists", 0);
    out.creepScore = json_read::integerAt(*scores, "creepScore", 0);
  }
  if (auto items = player.find("items"); items != player.end() && items->is_array()) {
    for (const Json &item : *items)
      if (auto id = json_read::integerAt(item, "itemID")) out.itemIds.push_back(*id);
  }
  out.isDead = json_read::booleanAt(player, "isDead").value_or(false);
  return out;
}

const Json *eventList(const Json &allGameData) {
  const Json *events = json_read::at(allGameData, "/events/Events");
  return events && events->is_array() ? events : nullptr;
}

} // namespace

LiveGame reduceGameData(const Json &allGameData) {
  LiveGame game;
  if (const Json *time = json_read::at(allGameData, "/gameData/gameTime");
      time && time->is_number())
    game.gameTime = time->get<double>();
  if (const Json *mode = json_read::at(allGameData, "/gameData/gameMode");
      mode && mode->is_string())
    game.gameMode = mode->get<std::string>();
  if (const Json *map = json_read::at(allGameData, "/gameData/mapNumber"))
    game.mapNumber = json_read::integer(*map).value_or(0);
  if (const Json *events = eventList(allGameData)) game.eventCount = events->size();

  if (const Json *active = json_read::at(allGameData, "/activePlayer");
      active && active->is_object())
    if (auto gold = active->find("currentGold"); gold != active->end() && gold->is_number())
      game.activeGold = static_cast<std::int64_t>(std::max(0.0, gold->get<double>()));
  if (const Json *players = json_read::at(allGameData, "/allPlayers");
      players && players->is_array()) {
    const Json *active = json_read::at(allGameData, "/activePlayer");
    const std::vector<bool> marked = activePlayers(active ? *active : Json(), *players);
    game.players.reserve(players->size());
    for (std::size_t i = 0; i < players->size(); ++i)
      game.players.push_back(reducePlayer((*players)[i], marked[i]));
  }
  return game;
}

bool hasGameEnded(const Json &allGameData) {
  const Json *events = eventList(allGameData);
  if (!events) return false;
  for (const Json &event : *events)
    if (json_read::textAt(event, "EventName") == "GameEnd") return true;
  return false;
}

bool isNonGamePhase(std::string_view phase) {
  for (std::string_view p : {"None", "Lobby", "Matchmaking", "ReadyCheck", "ChampSelect",
                             "Reconnect", "TerminatedInError"})
    if (phase == p) return true;
  return false;
}

std::string statusLogText(const LiveStatus &status) {
  switch (status.kind) {
  case LiveStatusKind::NoGame:
    return "NoGame";
  case LiveStatusKind::Loading:
    return "Loading";
  case LiveStatusKind::InGame:
    return "InGame";
  case LiveStatusKind::Ended:
    return "Ended";
  case LiveStatusKind::Detached:
    return "Detached";
  case LiveStatusKind::Error:
    return "Error(" + dumpJson(Json(status.detail)) + ")";
  }
  return "NoGame";
}

} // namespace dravine::live
