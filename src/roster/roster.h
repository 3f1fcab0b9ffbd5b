// Who is in the game while it loads: the game-flow session's two teams, each player's ranked
// standing, mastery of the champion they play and recent form on it. Pure: no requests.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/match_history.h"
#include "common/json.h"

namespace dravine::roster {

inline constexpr const char *kGameflowSessionPath = "/lol-gameflow/v1/session";
// The most players a roster holds, and so the bound on its requests (three per player).
inline constexpr std::size_t kMaxPlayers = 10;
// Recent games read per player: the client's own page size of a match list.
inline constexpr int kRecentGames = 20;

std::string rankedStatsPath(const std::string &puuid);
std::string masteryPath(const std::string &puuid);
std::string recentGamesPath(const std::string &puuid);

struct Seat {
  std::string puuid;
  std::int64_t teamId = 0; // 100 for the game-flow session's first team, 200 for the second
  std::int64_t championId = 0;
  std::string position; // as the client assigned it ("TOP" … "UTILITY"), empty when none
  std::optional<std::string> riotId;
  std::optional<bool> autofilled; // only where the client says
  bool operator==(const Seat &) const = default;
};

struct SeatedGame {
  std::int64_t gameId = 0;
  std::int64_t queueId = 0;
  std::vector<Seat> seats; // first team, then second, each in the client's order
  bool operator==(const SeatedGame &) const = default;
};

// The seats of a game that has left champion select ("GameStart", "InProgress", "Reconnect"):
// nothing before that, so no request is ever made for a champion select that hides names.
// Players without a PUUID (bots) keep their seat but are never asked about.
std::optional<SeatedGame> readSeatedGame(const Json &gameflowSession);

struct Standing {
  std::string tier; // empty: unranked this season
  std::string division;
  std::int64_t lp = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  bool operator==(const Standing &) const = default;
};

struct Mastery {
  std::int64_t level = 0; // 0 and 0: never played
  std::int64_t points = 0;
  bool operator==(const Mastery &) const = default;
};

struct Form {
  std::int64_t recentGames = 0;   // games of the list that count (remakes left out)
  std::int64_t championGames = 0; // of those, on this champion
  std::int64_t championWins = 0;
  std::int64_t streak = 0; // consecutive results from the newest: +wins or −losses
  bool operator==(const Form &) const = default;
};

struct RosterPlayer {
  Seat seat;
  bool self = false;
  // Nothing where the client did not answer: the page leaves that cell empty.
  std::optional<Standing> soloDuo;
  std::optional<Mastery> mastery;
  std::optional<Form> form;
  bool operator==(const RosterPlayer &) const = default;
};

struct GameRoster {
  std::int64_t gameId = 0;
  std::int64_t queueId = 0;
  std::vector<RosterPlayer> players;
  bool operator==(const GameRoster &) const = default;
};

// A player travels flat: the seat's members (but its PUUID) beside the answers.
Json toJson(const RosterPlayer &player);
Json toJson(const GameRoster &roster);

// The solo/duo standing of a ranked-stats answer; an unranked one when it lists no such queue.
Standing standingFrom(const Json &rankedStats);
// The mastery of one champion in a mastery list; zero when the list does not name it.
Mastery masteryFrom(const Json &masteries, std::int64_t championId);
// Form on one champion over a match-list answer, newest first as the client lists it.
Form formFrom(const Json &matchList, std::int64_t championId);

} // namespace dravine::roster

namespace dravine::record {

template <> struct Listing<roster::Standing> {
  using T = roster::Standing;
  static constexpr auto members =
      std::tuple{member("tier", &T::tier), member("division", &T::division), member("lp", &T::lp),
                 member("wins", &T::wins), member("losses", &T::losses)};
};

template <> struct Listing<roster::Mastery> {
  using T = roster::Mastery;
  static constexpr auto members =
      std::tuple{member("level", &T::level), member("points", &T::points)};
};

template <> struct Listing<roster::Form> {
  using T = roster::Form;
  static constexpr auto members =
      std::tuple{member("recentGames", &T::recentGames), member("championGames", &T::championGames),
                 member("championWins", &T::championWins), member("streak", &T::streak)};
};

template <> struct Listing<roster::GameRoster> {
  using T = roster::GameRoster;
  static constexpr auto members = std::tuple{
      member("gameId", &T::gameId), member("queueId", &T::queueId), member("players", &T::players)};
};

} // namespace dravine::record
