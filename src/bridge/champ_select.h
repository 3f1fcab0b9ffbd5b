// The champion-select session as the host keeps and sends it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/record.h"

namespace dravine {

// The queue id of ranked solo/duo games.
inline constexpr std::int64_t kRankedSoloDuoQueue = 420;

struct TeamCell {
  std::string label;
  bool isLocalPlayer = false;
  std::int64_t cellId = -1;
  std::int64_t championId = 0;
  std::int64_t championPickIntent = 0;
  std::optional<std::string> assignedPosition;
  std::optional<std::int64_t> spell1Id;
  std::optional<std::int64_t> spell2Id;
  bool operator==(const TeamCell &) const = default;
};

struct EnemyCell {
  std::int64_t cellId = -1;
  std::int64_t championId = 0;
  bool operator==(const EnemyCell &) const = default;
};

struct BanTurn {
  std::int64_t championId = 0;
  bool inProgress = false;
  bool operator==(const BanTurn &) const = default;
};

struct ChampSelect {
  std::optional<std::int64_t> queueId;
  bool isRankedSoloDuo = false;
  std::optional<std::string> timerPhase;
  std::vector<TeamCell> myTeam;
  std::vector<EnemyCell> theirTeam;
  std::vector<std::int64_t> myBans;
  std::vector<std::int64_t> theirBans;
  std::optional<BanTurn> myBan;
  bool operator==(const ChampSelect &) const = default;
};

Json toJson(const ChampSelect &champSelect);

} // namespace dravine

namespace dravine::record {

template <> struct Listing<TeamCell> {
  using T = TeamCell;
  static constexpr auto members = std::tuple{member("label", &T::label),
                                             member("isLocalPlayer", &T::isLocalPlayer),
                                             member("cellId", &T::cellId),
                                             member("championId", &T::championId),
                                             member("championPickIntent", &T::championPickIntent),
                                             member("assignedPosition", &T::assignedPosition),
                                             member("spell1Id", &T::spell1Id),
                                             member("spell2Id", &T::spell2Id)};
};

template <> struct Listing<EnemyCell> {
  using T = EnemyCell;
  static constexpr auto members =
      std::tuple{member("cellId", &T::cellId), member("championId", &T::championId)};
};

template <> struct Listing<BanTurn> {
  using T = BanTurn;
  static constexpr auto members =
      std::tuple{member("championId", &T::championId), member("inProgress", &T::inProgress)};
};

template <> struct Listing<ChampSelect> {
  using T = ChampSelect;
  static constexpr auto members = std::tuple{
      member("queueId", &T::queueId),       member("isRankedSoloDuo", &T::isRankedSoloDuo),
      member("timerPhase", &T::timerPhase), member("myTeam", &T::myTeam),
      member("theirTeam", &T::theirTeam),   member("myBans", &T::myBans),
      member("theirBans", &T::theirBans),   member("myBan", &T::myBan)};
};

} // namespace dravine::record
