// The journal's records: the stored matches and the account summary with its LP history, as
// the files hold them and the page receives them.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/record.h"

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

} // namespace dravine

// The members as they travel, in this order; the page declares the same records in
// web/shell/protocol.ts and the contract test holds the two together.
namespace dravine::record {

template <> struct Listing<LaneOpponent> {
  using T = LaneOpponent;
  static constexpr auto members = std::tuple{member("championId", &T::championId),
                                             member("kills", &T::kills),
                                             member("deaths", &T::deaths),
                                             member("assists", &T::assists),
                                             member("cs", &T::cs),
                                             member("gold", &T::gold),
                                             member("damageToChampions", &T::damageToChampions)};
};

template <> struct Listing<StoredMatch> {
  using T = StoredMatch;
  static constexpr auto members = std::tuple{member("gameId", &T::gameId),
                                             member("gameCreation", &T::gameCreation),
                                             member("gameDuration", &T::gameDuration),
                                             member("queueId", &T::queueId),
                                             member("gameMode", &T::gameMode),
                                             member("championId", &T::championId),
                                             member("spells", &T::spells),
                                             member("win", &T::win),
                                             member("kills", &T::kills),
                                             member("deaths", &T::deaths),
                                             member("assists", &T::assists),
                                             member("items", &T::items),
                                             member("roleBoundItem", &T::roleBoundItem),
                                             member("keystone", &T::keystone),
                                             member("subStyle", &T::subStyle),
                                             member("cs", &T::cs),
                                             member("gold", &T::gold),
                                             member("damageToChampions", &T::damageToChampions),
                                             member("visionScore", &T::visionScore),
                                             member("champLevel", &T::champLevel),
                                             member("lane", &T::lane),
                                             member("role", &T::role),
                                             member("earlySurrender", &T::earlySurrender),
                                             member("opponent", &T::opponent),
                                             member("opponentRule", &T::opponentRule)};
};

template <> struct Listing<LpPoint> {
  using T = LpPoint;
  static constexpr auto members =
      std::tuple{member("time", &T::time),     member("queue", &T::queue),
                 member("tier", &T::tier),     member("division", &T::division),
                 member("lp", &T::lp),         member("wins", &T::wins),
                 member("losses", &T::losses), member("delta", &T::delta, Empty::Omitted)};
};

template <> struct Listing<TierPair> {
  using T = TierPair;
  static constexpr auto members =
      std::tuple{member("tier", &T::tier), member("division", &T::division)};
};

template <> struct Listing<RankedEntry> {
  using T = RankedEntry;
  static constexpr auto members =
      std::tuple{member("queue", &T::queue),
                 member("tier", &T::tier),
                 member("division", &T::division),
                 member("lp", &T::lp),
                 member("wins", &T::wins),
                 member("losses", &T::losses),
                 member("provisionalGamesRemaining", &T::provisionalGamesRemaining),
                 member("seasonHigh", &T::seasonHigh),
                 member("previousSeason", &T::previousSeason)};
};

template <> struct Listing<AccountSummary> {
  using T = AccountSummary;
  static constexpr auto members =
      std::tuple{member("riotId", &T::riotId), member("ranked", &T::ranked),
                 member("lpHistory", &T::lpHistory)};
};

} // namespace dravine::record
