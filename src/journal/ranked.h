// The account side of the journal: the Riot ID, the ranked standing per queue, and the LP
// points logged when a standing changes. Pure: no requests, no files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/match_history.h"
#include "common/json.h"

namespace dravine::journal {

inline constexpr const char *kSoloDuoQueue = "RANKED_SOLO_5x5";
inline constexpr const char *kFlexQueue = "RANKED_FLEX_SR";

// "gameName#tagLine", the game name alone without a tag line, nothing without a game name.
std::optional<std::string> riotIdFrom(const Json &summoner);

// Empty tier and division for an unranked tier ("NONE", "NA", missing); "NA" never stays in a
// division.
TierPair tierPair(const Json &entry, const char *tierKey, const char *divisionKey);
RankedEntry rankedEntryFrom(const Json &entry);
// Solo/duo first, then flex, each only when the answer's `queues` lists it.
std::vector<RankedEntry> rankedListFrom(const Json &rankedStats);

// The notification's member names as a log shows them: ["a", "b"]; [] for a non-object.
std::string memberNamesText(const Json &notification);
// The LP change of the last game: one of the known members at the top level, else inside
// the object members taken in the order of their names.
std::optional<std::int64_t> findDelta(const Json &notification);

// The queue the notification's change belongs to (`queueType`), when it names one.
std::optional<std::string> notificationQueue(const Json &notification);

// Appends a point for each ranked queue whose standing differs from its last point. The delta
// goes to the new point of `deltaQueue` alone, so that a flex game's change never lands on a
// solo/duo point; without a queue, to a lone new point. Returns how many points were appended.
std::size_t appendChangedStandings(std::vector<LpPoint> &history,
                                   const std::vector<RankedEntry> &ranked, std::int64_t time,
                                   std::optional<std::int64_t> delta,
                                   const std::optional<std::string> &deltaQueue = std::nullopt);

} // namespace dravine::journal
