// The commands that reach the League Client for the player: hover and lock in during champion
// select, the rune page and item set imports, and a whole game of the journal. Each call finds
// the client itself and talks to it directly; nothing here runs unless the page asks.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/commands.h"
#include "common/json.h"
#include "common/result.h"
#include "import/item_set.h"
#include "import/rune_page.h"
#include "lcu/client.h"

namespace dravine::actions {

inline constexpr const char *kNotInChampSelect = "notInChampSelect";
inline constexpr const char *kNoAction = "noAction";
inline constexpr const char *kNothingHovered = "nothingHovered";
inline constexpr const char *kNotYourTurn = "notYourTurn";
inline constexpr const char *kNotCompleted = "notCompleted";
inline constexpr std::chrono::milliseconds kActionPollDelay{250};
inline constexpr int kActionPolls = 3;

// How the client commands reach the client. The product finds the real one; tests pass the
// fake client's discovery, a short request time-out and a short poll delay.
struct ClientAccess {
  lcu::Environment environment;
  std::chrono::milliseconds actionPollDelay = kActionPollDelay;
};

// Success when the gameflow phase is exactly "ChampSelect", else "notInChampSelect" or the
// phase request's error.
boost::asio::awaitable<Result<void>> ensureChampSelect(const lcu::LcuClient &client);
// Re-reads the session up to three times, `delay` before each read: true once the action
// (type and id) is no longer the player's open one, false when it still is after the third.
boost::asio::awaitable<Result<bool>> waitActionDone(const lcu::LcuClient &client,
                                                    std::string_view type, std::int64_t id,
                                                    std::chrono::milliseconds delay);

// Each answers the page's JSON (null, or the import's status) or an error whose text is the
// page's error value, and logs its outcome with `commandLog`. The arguments are copied into
// the call: it may outlive whatever the caller held.
boost::asio::awaitable<Result<Json>> hoverChampion(ClientAccess access, std::int64_t championId,
                                                   bool ban);
boost::asio::awaitable<Result<Json>> lockInChampion(ClientAccess access, bool ban);
boost::asio::awaitable<Result<Json>> importRunes(ClientAccess access, import::RunePageInput page,
                                                 std::optional<import::SpellPair> spells,
                                                 bool replace);
boost::asio::awaitable<Result<Json>> importItemSet(ClientAccess access, import::ItemSetInput set);
// The rune import's answer: "imported", or "pagesFull" with the page that would be given up.
Json runeImportAnswer(const std::optional<std::string> &fullPage);
// The whole game as the page shows it, null when the client has no such game; "noClient" or
// the request's error otherwise. Logs nothing: it only reads.
boost::asio::awaitable<Result<Json>> getGame(ClientAccess access, std::int64_t gameId);

// hover_champion, lock_in_champion, import_runes, import_item_set and get_game in the table,
// with their arguments decoded before anything reaches the client.
void registerClientCommands(CommandTable &table, ClientAccess access);

} // namespace dravine::actions
