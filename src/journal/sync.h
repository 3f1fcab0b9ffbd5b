// The journal's runs against the client, which the event loop starts after each connection and
// when the phase becomes "None", "Lobby" or "EndOfGame".
#pragma once
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <memory>
#include <optional>

#include "bridge/bridge.h"
#include "common/json.h"
#include "common/result.h"
#include "journal/journal_file.h"
#include "lcu/client.h"

namespace dravine::journal {

inline constexpr const char *kMatchListPath =
    "/lol-match-history/v1/products/lol/current-summoner/matches?begIndex=0&endIndex=19";
inline constexpr const char *kGamePathPrefix = "/lol-match-history/v1/games/";
inline constexpr const char *kSummonerPath = "/lol-summoner/v1/current-summoner";
inline constexpr const char *kRankedStatsPath = "/lol-ranked/v1/current-ranked-stats";
inline constexpr const char *kLpChangePath = "/lol-ranked/v1/current-lp-change-notification";

struct SyncSetup {
  std::shared_ptr<Bridge> bridge;
  std::shared_ptr<JournalFile> matchFile;
  std::shared_ptr<JournalFile> lpFile;
  Clock clock = std::chrono::system_clock::now;
  // Where a save is written (the runtime's pool for blocking work), so that a large journal
  // holds up neither the event loop nor the UI; without one, where the run is.
  std::optional<boost::asio::any_io_executor> fileWork;
};

// The client's last 20 games merged into the stored list, opponents searched, the list saved
// and `history://updated` sent when anything changed.
boost::asio::awaitable<void> syncMatchHistory(SyncSetup setup, const lcu::LcuClient &client);
// The Riot ID, the standing per ranked queue and a new LP point per changed standing; always
// ends with `account://updated` once the standing was read.
boost::asio::awaitable<void> syncRankedStanding(SyncSetup setup, const lcu::LcuClient &client);

} // namespace dravine::journal
