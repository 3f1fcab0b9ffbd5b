#include "game_replay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game_sim_game.inc"

namespace dravine::test {

namespace {

constexpr std::int64_t kTrinketSlot = 6;

bool isTrinket(std::int64_t item) { return item == 3340 || item == 3363 || item == 3364; }

double progress(double gameTime, double length) { return std::clamp(gameTime / length, 0.0, 1.0); }

struct Tally {
  std::int64_t kills = 0, deaths = 0, assists = 0;
  double lastDeath = -1;
};

// Kills, deaths and assists of every player by name, from the events that happened so far.
std::map<std::string, Tally> tallies(const Json &events) {
  std::map<std::string, Tally> out;
  for (const Json &event : events) {
    if (event.value("EventName", "") != "ChampionKill") continue;
    ++out[event.value("KillerName", "")].kills;
    Tally &victim = out[event.value("VictimName", "")];
    ++victim.deaths;
    victim.lastDeath = event.value("EventTime", 0.0);
    for (const Json &name : event.value("Assisters", Json::array()))
      if (name.is_string()) ++out[name.get<std::string>()].assists;
  }
  return out;
}

std::string gameName(const std::string &riotId) { return riotId.substr(0, riotId.find('#')); }

} // namespace

GameReplay::GameReplay(Json game) : game_(std::move(game)) {
  length_ = std::max(1.0, game_.value("gameLength", 1.0));
  local_ = game_.value("localPlayer", std::size_t{0});
  for (const Json &p : game_.at("players")) {
    players_.push_back(Player{p, "", "", p.value("botName", "")});
    setChampion(players_.size() - 1, p.value("championId", std::int64_t{0}));
  }
}

GameReplay GameReplay::builtIn() { return GameReplay(Json::parse(kGameSimGame)); }

bool GameReplay::setChampion(std::size_t player, std::int64_t championId) {
  if (player >= players_.size()) return false;
  const Json &champions = game_.at("champions");
  auto it = champions.find(std::to_string(championId));
  if (it == champions.end()) return false;
  players_[player].alias = (*it)[0].get<std::string>();
  players_[player].name = (*it)[1].get<std::string>();
  return true;
}

std::string GameReplay::championKey(std::size_t player) const { return players_.at(player).alias; }

void GameReplay::playOnChaos() {
  const std::string own = players_.at(local_).source.value("team", "");
  for (Player &p : players_)
    p.source["team"] = p.source.value("team", "") == own ? "CHAOS" : "ORDER";
}

void GameReplay::makePracticeTool(bool withBot) {
  Player local = players_.at(local_);
  std::vector<Player> kept = {local};
  if (withBot) {
    const std::string position = local.source.value("position", "");
    for (const Player &p : players_)
      if (p.source.value("team", "") != local.source.value("team", "") &&
          p.source.value("position", "") == position) {
        kept.push_back(p);
        kept.back().botName = p.name + " Bot";
      }
  }
  for (Player &p : kept)
    p.source["position"] = "";
  // No kills: the practice tool's player meets nobody of the game it was made from.
  Json events = Json::array();
  for (const Json &event : game_.at("events")) {
    if (event.value("EventName", "") == "ChampionKill") continue;
    events.push_back(event);
  }
  game_["events"] = std::move(events);
  game_["gameData"]["gameMode"] = "PRACTICETOOL";
  players_ = std::move(kept);
  local_ = 0;
}

std::int64_t GameReplay::levelAt(std::size_t index, double gameTime) const {
  const auto final = players_[index].source.value("level", std::int64_t{18});
  return 1 + std::llround(static_cast<double>(final - 1) * progress(gameTime, length_));
}

Json GameReplay::player(std::size_t index, double gameTime, const Json &events) const {
  const Player &p = players_[index];
  const Json &source = p.source;
  const double f = progress(gameTime, length_);
  const std::string riotId = source.value("riotId", "");
  const std::string name = p.botName.empty() ? gameName(riotId) : p.botName;
  const std::int64_t level = levelAt(index, gameTime);

  // Items are bought one after the other over the game, the trinket at once.
  Json items = Json::array();
  const Json &owned = source.at("items");
  const std::size_t count = owned.size();
  std::int64_t slot = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (f < static_cast<double>(i) / static_cast<double>(count)) break;
    const auto id = owned[i].get<std::int64_t>();
    const Json &info = game_.at("items").value(std::to_string(id), Json::array({"", 0}));
    items.push_back(
        Json{{"canUse", isTrinket(id)},
             {"consumable", false},
             {"count", 1},
             {"displayName", info[0]},
             {"itemID", id},
             {"price", info[1]},
             {"rawDescription", "GeneratedTip_Item_" + std::to_string(id) + "_Description"},
             {"rawDisplayName", "Item_" + std::to_string(id) + "_Name"},
             {"slot", isTrinket(id) ? kTrinketSlot : slot++}});
  }

  const auto all = tallies(events);
  Tally tally;
  if (auto it = all.find(name); it != all.end()) tally = it->second;
  // Dead for a while after each death, longer late in the game.
  const double respawn = 6.0 + 2.5 * static_cast<double>(level);
  const double left = tally.lastDeath < 0 ? 0 : tally.lastDeath + respawn - gameTime;
  const bool dead = left > 0;

  Json out{{"championName", p.name},
           {"isBot", !p.botName.empty()},
           {"isDead", dead},
           {"items", std::move(items)},
           {"level", level},
           {"position", source.value("position", "")},
           {"rawChampionName", "game_character_displayname_" + p.alias},
           {"respawnTimer", dead ? left : 0.0},
           {"runes", source.value("runes", Json::object())},
           {"scores", Json{{"assists", tally.assists},
                           {"creepScore", std::llround(source.value("creepScore", 0.0) * f)},
                           {"deaths", tally.deaths},
                           {"kills", tally.kills},
                           {"wardScore", source.value("wardScore", 0.0) * f}}},
           {"skinID", 0},
           {"summonerName", name},
           {"summonerSpells", source.value("summonerSpells", Json::object())},
           {"team", source.value("team", "")}};
  if (p.botName.empty()) {
    out["riotIdGameName"] = name;
    out["riotIdTagLine"] = riotId.substr(std::min(riotId.size(), name.size() + 1));
  }
  return out;
}

// Gold earned at a steady pace from the starting 500 and spent on each item as it is bought:
// it grows towards the next purchase and drops when the purchase is made.
double GameReplay::goldAt(double gameTime) const {
  const Json &owned = players_.at(local_).source.at("items");
  const double f = progress(gameTime, length_);
  double prices = 0, spent = 0;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    const Json &info =
        game_.at("items").value(std::to_string(owned[i].get<std::int64_t>()), Json::array({"", 0}));
    const double price = info[1].get<double>();
    prices += price;
    if (f >= static_cast<double>(i) / static_cast<double>(owned.size())) spent += price;
  }
  return std::round(std::max(0.0, 500 + prices * f - spent) * 10) / 10;
}

Json GameReplay::activePlayer(double gameTime) const {
  const Player &p = players_.at(local_);
  const std::string riotId = p.source.value("riotId", "");
  const std::string name = gameName(riotId);
  const std::int64_t level = levelAt(local_, gameTime);
  // One point per level: R at 6, 11 and 16, the rest to Q, then W, then E, five at most.
  const std::int64_t r = level >= 16 ? 3 : level >= 11 ? 2 : level >= 6 ? 1 : 0;
  std::int64_t rest = level - r;
  Json abilities = Json{{"Passive", Json{{"id", p.alias + "Passive"}}}};
  for (const char *key : {"Q", "W", "E"}) {
    const std::int64_t points = std::min<std::int64_t>(5, std::max<std::int64_t>(rest, 0));
    rest -= points;
    abilities[key] = Json{{"abilityLevel", points}, {"id", p.alias + key}};
  }
  abilities["R"] = Json{{"abilityLevel", r}, {"id", p.alias + "R"}};
  const Json &active = game_.at("activePlayer");
  return Json{{"abilities", std::move(abilities)},
              {"championStats", active.value("championStats", Json::object())},
              {"currentGold", goldAt(gameTime)},
              {"fullRunes", active.value("fullRunes", Json::object())},
              {"level", level},
              {"riotId", riotId},
              {"riotIdGameName", name},
              {"riotIdTagLine", riotId.substr(std::min(riotId.size(), name.size() + 1))},
              {"summonerName", riotId},
              {"teamRelativeColors", true}};
}

Json GameReplay::allGameData(double gameTime, bool ended) const {
  Json events = Json::array();
  for (const Json &event : game_.at("events")) {
    if (event.value("EventName", "") == "GameEnd") continue;
    const double at = event.value("at", 0.0) * length_;
    if (at > gameTime) break;
    Json out = event;
    out.erase("at");
    out["EventID"] = events.size();
    out["EventTime"] = at;
    events.push_back(std::move(out));
  }
  if (ended) {
    Json end = Json{{"EventID", events.size()}, {"EventName", "GameEnd"}, {"EventTime", gameTime}};
    for (const Json &event : game_.at("events"))
      if (event.value("EventName", "") == "GameEnd" && event.contains("Result"))
        end["Result"] = event["Result"];
    events.push_back(std::move(end));
  }

  Json players = Json::array();
  for (std::size_t i = 0; i < players_.size(); ++i)
    players.push_back(player(i, gameTime, events));
  Json gameData = game_.at("gameData");
  gameData["gameTime"] = gameTime;
  return Json{{"activePlayer", activePlayer(gameTime)},
              {"allPlayers", std::move(players)},
              {"events", Json{{"Events", std::move(events)}}},
              {"gameData", std::move(gameData)}};
}

} // namespace dravine::test
