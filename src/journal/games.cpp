#include "journal/games.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "common/json_read.h"

namespace dravine::journal {

using json_read::integerAt;

namespace {

// Counts from outside may be anything; a sum past the range stays at its edge.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return a > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

std::string timelineText(const Json &participant, const char *pointer) {
  const Json *value = json_read::at(participant, pointer);
  return value && value->is_string() ? value->get<std::string>() : "NONE";
}

const Json &statsOf(const Json &participant) {
  static const Json none;
  if (!participant.is_object()) return none;
  auto it = participant.find("stats");
  return it == participant.end() ? none : *it;
}

// What a listed game and a whole game read alike from one participant.
GamePlayer readPlayer(const Json &participant) {
  const Json &stats = statsOf(participant);
  GamePlayer p;
  p.championId = integerAt(participant, "championId", 0);
  p.spells = {integerAt(participant, "spell1Id", 0), integerAt(participant, "spell2Id", 0)};
  p.kills = integerAt(stats, "kills", 0);
  p.deaths = integerAt(stats, "deaths", 0);
  p.assists = integerAt(stats, "assists", 0);
  static constexpr const char *kItemSlots[] = {"item0", "item1", "item2", "item3",
                                               "item4", "item5", "item6"};
  for (std::size_t slot = 0; slot < p.items.size(); ++slot)
    p.items[slot] = integerAt(stats, kItemSlots[slot], 0);
  p.roleBoundItem = integerAt(stats, "roleBoundItem", 0);
  p.cs = saturatingSum(integerAt(stats, "totalMinionsKilled", 0),
                       integerAt(stats, "neutralMinionsKilled", 0));
  p.gold = integerAt(stats, "goldEarned", 0);
  p.damageToChampions = integerAt(stats, "totalDamageDealtToChampions", 0);
  p.visionScore = integerAt(stats, "visionScore", 0);
  p.champLevel = integerAt(stats, "champLevel", 0);
  p.lane = timelineText(participant, "/timeline/lane");
  p.role = timelineText(participant, "/timeline/role");
  p.participantId = integerAt(participant, "participantId", 0);
  return p;
}

// The puuid of each participant number, from the game's `participantIdentities`.
std::unordered_map<std::int64_t, std::string> puuidsOf(const Json &game) {
  std::unordered_map<std::int64_t, std::string> out;
  auto identities = game.find("participantIdentities");
  if (identities == game.end() || !identities->is_array()) return out;
  for (const Json &identity : *identities) {
    auto id = integerAt(identity, "participantId");
    const Json *player = json_read::at(identity, "/player");
    auto puuid = player ? json_read::textAt(*player, "puuid") : std::nullopt;
    if (id && puuid && !puuid->empty()) out.try_emplace(*id, std::move(*puuid));
  }
  return out;
}

bool teamWon(const Json &game, std::int64_t teamId) {
  auto teams = game.find("teams");
  if (teams == game.end() || !teams->is_array()) return false;
  for (const Json &team : *teams)
    if (integerAt(team, "teamId") == teamId) return json_read::textAt(team, "win") == "Win";
  return false;
}

} // namespace

Json toJson(const GameDetail &game) { return record::write(game); }

std::optional<StoredMatch> parseListedGame(const Json &game) {
  auto mode = json_read::textAt(game, "gameMode");
  if (!mode || *mode == "PRACTICETOOL") return std::nullopt;
  auto participants = game.find("participants");
  if (participants == game.end() || !participants->is_array() || participants->empty())
    return std::nullopt;
  const Json &player = participants->front();
  if (!player.is_object() || !player.contains("stats")) return std::nullopt;
  auto gameId = integerAt(game, "gameId");
  if (!gameId) return std::nullopt;

  const Json &stats = statsOf(player);
  GamePlayer p = readPlayer(player);
  StoredMatch m;
  m.gameId = *gameId;
  m.gameCreation = integerAt(game, "gameCreation", 0);
  m.gameDuration = integerAt(game, "gameDuration", 0);
  m.queueId = integerAt(game, "queueId", 0);
  m.gameMode = std::move(*mode);
  m.championId = p.championId;
  m.spells = p.spells;
  m.win = json_read::booleanAt(stats, "win").value_or(false);
  m.kills = p.kills;
  m.deaths = p.deaths;
  m.assists = p.assists;
  m.items = p.items;
  m.roleBoundItem = p.roleBoundItem;
  m.keystone = integerAt(stats, "perk0", 0);
  m.subStyle = integerAt(stats, "perkSubStyle", 0);
  m.cs = p.cs;
  m.gold = p.gold;
  m.damageToChampions = p.damageToChampions;
  m.visionScore = p.visionScore;
  m.champLevel = p.champLevel;
  m.lane = std::move(p.lane);
  m.role = std::move(p.role);
  m.earlySurrender = json_read::booleanAt(stats, "gameEndedInEarlySurrender").value_or(false);
  return m;
}

std::vector<StoredMatch> parseListedGames(const Json &answer) {
  std::vector<StoredMatch> out;
  const Json *games = json_read::at(answer, "/games/games");
  if (!games || !games->is_array()) return out;
  for (const Json &game : *games)
    if (auto parsed = parseListedGame(game)) out.push_back(std::move(*parsed));
  return out;
}

std::optional<GameDetail> readWholeGame(const Json &game) {
  if (!game.is_object()) return std::nullopt;
  auto participants = game.find("participants");
  if (participants == game.end() || !participants->is_array()) return std::nullopt;
  auto gameId = integerAt(game, "gameId");
  if (!gameId) return std::nullopt;

  const auto puuids = puuidsOf(game);
  GameDetail detail;
  detail.gameId = *gameId;
  detail.gameDuration = integerAt(game, "gameDuration", 0);
  std::vector<std::int64_t> teamIds;
  for (const Json &p : *participants)
    teamIds.push_back(integerAt(p, "teamId", 0));
  std::vector<std::int64_t> distinct = teamIds;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (std::int64_t teamId : distinct) {
    GameTeam team{teamId, teamWon(game, teamId), {}};
    for (std::size_t i = 0; i < teamIds.size(); ++i)
      if (teamIds[i] == teamId) {
        GamePlayer player = readPlayer((*participants)[i]);
        if (auto puuid = puuids.find(player.participantId); puuid != puuids.end())
          player.puuid = puuid->second;
        team.players.push_back(std::move(player));
      }
    detail.teams.push_back(std::move(team));
  }
  return detail;
}

std::vector<std::optional<Position>> assignTeamPositions(const std::vector<GamePlayer> &players) {
  std::vector<std::optional<Position>> positions(players.size());
  bool taken[5] = {};
  auto give = [&](std::size_t player, Position position) {
    if (positions[player] || taken[static_cast<int>(position)]) return;
    positions[player] = position;
    taken[static_cast<int>(position)] = true;
  };

  std::vector<std::size_t> junglers;
  for (std::size_t i = 0; i < players.size(); ++i)
    if (players[i].spells[0] == kSmite || players[i].spells[1] == kSmite) junglers.push_back(i);
  if (junglers.empty())
    for (std::size_t i = 0; i < players.size(); ++i)
      if (players[i].lane == "JUNGLE") junglers.push_back(i);
  if (junglers.size() == 1) give(junglers.front(), Position::Jungle);

  for (std::size_t i = 0; i < players.size(); ++i)
    if (!positions[i] && players[i].role == "SUPPORT") {
      give(i, Position::Support);
      break;
    }

  for (std::size_t i = 0; i < players.size(); ++i) {
    const std::string &lane = players[i].lane;
    if (lane == "TOP") give(i, Position::Top);
    if (lane == "BOTTOM") give(i, Position::Carry);
    if (lane == "MIDDLE") give(i, Position::Middle);
  }

  auto without = std::count(positions.begin(), positions.end(), std::nullopt);
  auto free = std::count(std::begin(taken), std::end(taken), false);
  if (without == 1 && free == 1) {
    auto player = std::find(positions.begin(), positions.end(), std::nullopt) - positions.begin();
    auto position = std::find(std::begin(taken), std::end(taken), false) - std::begin(taken);
    give(static_cast<std::size_t>(player), static_cast<Position>(position));
  }
  return positions;
}

std::optional<std::int64_t> listedParticipantId(const Json &game) {
  const Json *player = json_read::at(game, "/participants/0");
  auto id = player ? integerAt(*player, "participantId") : std::nullopt;
  return id && *id > 0 ? id : std::nullopt;
}

std::optional<LaneOpponent> findLaneOpponent(const GameDetail &game, std::int64_t championId,
                                             const PlayerIdentity &identity) {
  using Place = std::pair<const GameTeam *, std::size_t>;
  auto findPlayer = [&](auto matches) -> std::optional<Place> {
    for (const GameTeam &team : game.teams)
      for (std::size_t i = 0; i < team.players.size(); ++i)
        if (matches(team.players[i])) return Place{&team, i};
    return std::nullopt;
  };
  std::optional<Place> place;
  bool identified = false;
  if (!identity.puuid.empty() && findPlayer([](const GamePlayer &p) { return !p.puuid.empty(); })) {
    identified = true;
    place = findPlayer([&](const GamePlayer &p) { return p.puuid == identity.puuid; });
  }
  if (!place && identity.participantId) {
    identified = true;
    place =
        findPlayer([&](const GamePlayer &p) { return p.participantId == identity.participantId; });
  }
  if (!identified)
    place = findPlayer([&](const GamePlayer &p) { return p.championId == championId; });
  if (!place) return std::nullopt;
  const auto [team, index] = *place;
  if (team->players[index].championId != championId) return std::nullopt;

  auto position = assignTeamPositions(team->players)[index];
  if (!position) return std::nullopt;
  auto other = std::find_if(game.teams.begin(), game.teams.end(),
                            [&](const GameTeam &t) { return t.teamId != team->teamId; });
  if (other == game.teams.end()) return std::nullopt;
  auto theirs = assignTeamPositions(other->players);
  auto found = std::find(theirs.begin(), theirs.end(), position);
  if (found == theirs.end()) return std::nullopt;
  const GamePlayer &o = other->players[found - theirs.begin()];
  return LaneOpponent{o.championId, o.kills, o.deaths,           o.assists,
                      o.cs,         o.gold,  o.damageToChampions};
}

bool isOwnLine(const StoredMatch &m, const LaneOpponent &o) {
  return o == LaneOpponent{m.championId, m.kills, m.deaths,           m.assists,
                           m.cs,         m.gold,  m.damageToChampions};
}

bool needsOpponentSearch(const StoredMatch &match) {
  if (match.gameMode != "CLASSIC" || match.earlySurrender) return false;
  return match.opponentRule < kSearchedRule ||
         (match.opponent && isOwnLine(match, *match.opponent));
}

void sortNewestFirst(std::vector<StoredMatch> &matches) {
  std::sort(matches.begin(), matches.end(), [](const StoredMatch &a, const StoredMatch &b) {
    if (a.gameCreation != b.gameCreation) return a.gameCreation > b.gameCreation;
    return a.gameId > b.gameId;
  });
}

Merged mergeListedGames(const std::vector<StoredMatch> &stored,
                        const std::vector<StoredMatch> &listed) {
  Merged out;
  out.matches.reserve(stored.size() + listed.size());
  std::unordered_map<std::int64_t, std::size_t> byId;
  byId.reserve(stored.size() + listed.size());
  for (const StoredMatch &m : stored) {
    auto [it, inserted] = byId.try_emplace(m.gameId, out.matches.size());
    if (inserted)
      out.matches.push_back(m);
    else
      out.matches[it->second] = m;
  }
  for (const StoredMatch &game : listed) {
    auto [it, inserted] = byId.try_emplace(game.gameId, out.matches.size());
    if (inserted) {
      out.matches.push_back(game);
      ++out.newGames;
      continue;
    }
    StoredMatch &known = out.matches[it->second];
    StoredMatch taken = game;
    if (!taken.opponent) taken.opponent = known.opponent;
    taken.opponentRule = std::max(taken.opponentRule, known.opponentRule);
    known = std::move(taken);
  }
  sortNewestFirst(out.matches);
  out.changed = out.matches != stored;
  return out;
}

} // namespace dravine::journal
