// The client's match data as the journal reads it: a game of the player's list, a whole game
// with both teams, the lane opponent found in it, and the merge of the client's last games
// into the stored list. Pure: no requests, no files.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/match_history.h"
#include "common/json.h"

namespace dravine::journal {

// The opponent search's rule: a game at this value has been searched with the rule in force.
inline constexpr std::uint8_t kSearchedRule = 3;
inline constexpr std::int64_t kSmite = 11;

struct GamePlayer {
  std::int64_t championId = 0;
  std::array<std::int64_t, 2> spells{};
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::array<std::int64_t, 7> items{};
  std::int64_t roleBoundItem = 0;
  std::int64_t cs = 0;
  std::int64_t gold = 0;
  std::int64_t damageToChampions = 0;
  std::int64_t visionScore = 0;
  std::int64_t champLevel = 0;
  std::string lane;
  std::string role;
  // Who played: the participant's number in the game and, from `participantIdentities`, the
  // player's puuid; neither is shown.
  std::int64_t participantId = 0;
  std::string puuid;
  bool operator==(const GamePlayer &) const = default;
};

struct GameTeam {
  std::int64_t teamId = 0;
  bool win = false;
  std::vector<GamePlayer> players;
  bool operator==(const GameTeam &) const = default;
};

struct GameDetail {
  std::int64_t gameId = 0;
  std::int64_t gameDuration = 0;
  std::vector<GameTeam> teams; // ascending teamId
  bool operator==(const GameDetail &) const = default;
};

Json toJson(const GameDetail &game);

} // namespace dravine::journal

namespace dravine::record {

template <> struct Listing<journal::GamePlayer> {
  using T = journal::GamePlayer;
  static constexpr auto members = std::tuple{member("championId", &T::championId),
                                             member("spells", &T::spells),
                                             member("kills", &T::kills),
                                             member("deaths", &T::deaths),
                                             member("assists", &T::assists),
                                             member("items", &T::items),
                                             member("roleBoundItem", &T::roleBoundItem),
                                             member("cs", &T::cs),
                                             member("gold", &T::gold),
                                             member("damageToChampions", &T::damageToChampions),
                                             member("visionScore", &T::visionScore),
                                             member("champLevel", &T::champLevel),
                                             member("lane", &T::lane),
                                             member("role", &T::role),
                                             kept("participantId", &T::participantId),
                                             kept("puuid", &T::puuid)};
};

template <> struct Listing<journal::GameTeam> {
  using T = journal::GameTeam;
  static constexpr auto members = std::tuple{member("teamId", &T::teamId), member("win", &T::win),
                                             member("players", &T::players)};
};

template <> struct Listing<journal::GameDetail> {
  using T = journal::GameDetail;
  static constexpr auto members =
      std::tuple{member("gameId", &T::gameId), member("gameDuration", &T::gameDuration),
                 member("teams", &T::teams)};
};

} // namespace dravine::record

namespace dravine::journal {

// One game of the client's list (only the player's own participant): nothing for the practice
// tool, a game without a mode, participants or stats, or an id that is not a 64-bit integer.
std::optional<StoredMatch> parseListedGame(const Json &game);
// Every game of a list answer ("/games/games") that parses, in list order.
std::vector<StoredMatch> parseListedGames(const Json &answer);

// A whole game: nothing unless `participants` is an array and `gameId` a 64-bit integer.
std::optional<GameDetail> readWholeGame(const Json &game);

enum class Position { Top, Jungle, Middle, Carry, Support };
// One team's positions, by index into `players`; nothing for a player left without one.
std::vector<std::optional<Position>> assignTeamPositions(const std::vector<GamePlayer> &players);
// How the player is told from the nine others in a whole game: by the current summoner's puuid
// where the game names its players, else by the participant number the player's list gave.
struct PlayerIdentity {
  std::string puuid;
  std::optional<std::int64_t> participantId;
};
// The player's participant number in a game of the list, when it has one.
std::optional<std::int64_t> listedParticipantId(const Json &game);

// The numbers of the player's lane opponent, the first other team's player in the player's
// position. The player is the participant of the identity (nobody when the one found plays
// another champion than the stored game's); only without any identity the first participant
// with the stored game's champion, which in a mirror match may be the other side's.
std::optional<LaneOpponent> findLaneOpponent(const GameDetail &game, std::int64_t championId,
                                             const PlayerIdentity &player = {});

// Whether an opponent's numbers are the player's own: the player's line taken for the opponent's.
bool isOwnLine(const StoredMatch &match, const LaneOpponent &opponent);

// A game whose opponent is still to be searched: normal map, not a remake, rule up to 2; and a
// game searched before players were told apart by identity whose opponent holds the player's
// own numbers (a mirror match read from the wrong side).
bool needsOpponentSearch(const StoredMatch &match);

struct Merged {
  std::vector<StoredMatch> matches; // newest first
  std::size_t newGames = 0;
  bool changed = false;
};
// The client's games over the stored list: a listed game replaces the stored one with the same
// id, keeping its opponent and the greater rule. A stored id met twice keeps the later entry.
Merged mergeListedGames(const std::vector<StoredMatch> &stored,
                        const std::vector<StoredMatch> &listed);
// Newest first: creation time descending, then game id descending.
void sortNewestFirst(std::vector<StoredMatch> &matches);

} // namespace dravine::journal
