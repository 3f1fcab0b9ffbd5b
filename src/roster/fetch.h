// `get_game_roster`: the players of the game that is loading, read from the client once per
// game. Three requests per player at most, three at a time, none after the time budget or
// once the client says it is asked too often; whatever fails stays empty.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "bridge/commands.h"
#include "common/json.h"
#include "common/result.h"
#include "lcu/client.h"

namespace dravine::roster {

// How long one roster may keep asking; what has not been asked by then stays empty.
inline constexpr std::chrono::seconds kRosterBudget{8};

// The last game's roster, so that a view shown again asks the client nothing.
struct RosterCache {
  std::mutex lock;
  std::int64_t gameId = 0;
  bool reading = false;
  std::optional<Json> roster;
};

// The roster as the page shows it; null when no game has left champion select; "noClient" or
// the session request's error otherwise.
boost::asio::awaitable<Result<Json>> getGameRoster(lcu::Environment environment,
                                                   RosterCache &cache);
void registerRosterCommands(CommandTable &table, lcu::Environment environment);

} // namespace dravine::roster
