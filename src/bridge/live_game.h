// What the host knows of the running game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/record.h"

namespace dravine {

enum class LiveStatusKind { NoGame, Loading, InGame, Ended, Detached, Error };

struct LiveStatus {
  LiveStatusKind kind = LiveStatusKind::NoGame;
  std::string detail; // only for Error
  bool operator==(const LiveStatus &) const = default;
};

struct LivePlayer {
  bool isActivePlayer = false;
  std::string team;
  std::string champion;
  std::string position;
  std::int64_t level = 0;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t creepScore = 0;
  std::vector<std::int64_t> itemIds;
  bool isDead = false;
  bool operator==(const LivePlayer &) const = default;
};

struct LiveGame {
  double gameTime = 0;
  std::string gameMode;
  std::int64_t mapNumber = 0;
  std::uint64_t eventCount = 0;
  std::vector<LivePlayer> players;
  // The active player's gold to spend, whole; 0 when nobody is active (a spectator).
  std::int64_t activeGold = 0;
  bool operator==(const LiveGame &) const = default;
};

// The status travels as its kind's text, with `detail` only for an error.
Json toJson(const LiveStatus &status);
Json toJson(const LiveGame &game);

} // namespace dravine

namespace dravine::record {

template <> struct Listing<LivePlayer> {
  using T = LivePlayer;
  static constexpr auto members = std::tuple{member("isActivePlayer", &T::isActivePlayer),
                                             member("team", &T::team),
                                             member("champion", &T::champion),
                                             member("position", &T::position),
                                             member("level", &T::level),
                                             member("kills", &T::kills),
                                             member("deaths", &T::deaths),
                                             member("assists", &T::assists),
                                             member("creepScore", &T::creepScore),
                                             member("itemIds", &T::itemIds),
                                             member("isDead", &T::isDead)};
};

template <> struct Listing<LiveGame> {
  using T = LiveGame;
  static constexpr auto members =
      std::tuple{member("gameTime", &T::gameTime),   member("gameMode", &T::gameMode),
                 member("mapNumber", &T::mapNumber), member("eventCount", &T::eventCount),
                 member("players", &T::players),     member("activeGold", &T::activeGold)};
};

} // namespace dravine::record
