// The game's "allgamedata" answer read as the host keeps it: pure, lenient readers.
#pragma once
#include <string>
#include <string_view>

#include "bridge/live_game.h"
#include "common/json.h"

namespace dravine::live {

// The game's players, scores and items; wrong or missing members read as their defaults. The
// active player is the human whose name is the active player's, else the only human whose game
// name (before '#') is the active player's; nobody in a spectated game.
LiveGame reduceGameData(const Json &allGameData);
// Whether the event list holds the game's end.
bool hasGameEnded(const Json &allGameData);
// The client's phases in which no game of the player is on: game data then is left over
// from a game that was closed or is being watched from elsewhere.
bool isNonGamePhase(std::string_view phase);
// The status as the host's log writes it: "Loading", or Error("…") with the detail escaped.
std::string statusLogText(const LiveStatus &status);

} // namespace dravine::live
