// The journal's records: the stored matches and the account summary with its LP history.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"

namespace dravine {

struct LaneOpponent {
  std::int64_t championId = 0;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t cs = 0;
  std::int64_t gold = 0;
  std::int64_t damageToChampions = 0;
  bool operator==(const LaneOpponent &) const = default;
};

struct StoredMatch {
  std::int64_t gameId = 0;
  std::int64_t gameCreation = 0;
  std::int64_t gameDuration = 0;
  std::int64_t queueId = 0;
  std::string gameMode;
  std::int64_t championId = 0;
  std::array<std::int64_t, 2> spells{};
  bool win = false;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::array<std::int64_t, 7> items{};
  std::int64_t roleBoundItem = 0;
  std::int64_t keystone = 0;
  std::int64_t subStyle = 0;
  std::int64_t cs = 0;
  std::int64_t gold = 0;
  std::int64_t damageToChampions = 0;
  std::int64_t visionScore = 0;
  std::int64_t champLevel = 0;
  std::string lane;
  std::string role;
  bool earlySurrender = false;
  std::optional<LaneOpponent> opponent;
  std::uint8_t opponentRule = 0;
  bool operator==(const StoredMatch &) const = default;
};

struct LpPoint {
  std::int64_t time = 0;
  std::string queue;
  std::string tier;
  std::string division;
  std::int64_t lp = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  std::optional<std::int64_t> delta;
  bool operator==(const LpPoint &) const = default;
};

struct TierPair {
  std::string tier;
  std::string division;
  bool operator==(const TierPair &) const = default;
};

struct RankedEntry {
  std::string queue;
  std::string tier;
  std::string division;
  std::int64_t lp = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  std::int64_t provisionalGamesRemaining = 0;
  TierPair seasonHigh;
  TierPair previousSeason;
  bool operator==(const RankedEntry &) const = default;
};

struct AccountSummary {
  std::optional<std::string> riotId;
  std::vector<RankedEntry> ranked;
  std::vector<LpPoint> lpHistory;
  bool operator==(const AccountSummary &) const = default;
};

Json toJson(const LaneOpponent &opponent);
Json toJson(const StoredMatch &match);
Json toJson(const LpPoint &point);
Json toJson(const RankedEntry &entry);
Json toJson(const AccountSummary &account);
Json toJson(const std::vector<StoredMatch> &matches);

// Strict decoding of the stored forms: every member present with its type (optional ones
// may be missing or null); other members are ignored.
std::optional<StoredMatch> storedMatchFromJson(const Json &value);
std::optional<LpPoint> lpPointFromJson(const Json &value);

// What reading a journal file found: no file, a journal, or a file that does not read as one.
enum class JournalFileState { Missing, Read, Unreadable };
template <class T> struct JournalContents {
  std::vector<T> entries;
  JournalFileState state = JournalFileState::Missing;
};

// A journal is read whole or not at all: one bad element empties the list.
JournalContents<StoredMatch> loadMatchJournal(const std::filesystem::path &file);
JournalContents<LpPoint> loadLpJournal(const std::filesystem::path &file);
std::vector<StoredMatch> readMatchJournal(const std::filesystem::path &file);
std::vector<LpPoint> readLpJournal(const std::filesystem::path &file);

} // namespace dravine
