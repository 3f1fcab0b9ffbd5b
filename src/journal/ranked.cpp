#include "journal/ranked.h"

#include <algorithm>
#include <array>

#include "common/json_read.h"

namespace dravine::journal {

using json_read::integerAt;
using json_read::textAt;

namespace {

constexpr std::array<const char *, 5> kDeltaMembers = {"lpDelta", "leaguePointsDelta", "lpChange",
                                                       "lpDiff", "deltaLp"};

std::optional<std::int64_t> deltaMemberOf(const Json &object) {
  for (const char *name : kDeltaMembers)
    if (auto delta = integerAt(object, name)) return delta;
  return std::nullopt;
}

bool sameStanding(const LpPoint &point, const RankedEntry &entry) {
  return point.tier == entry.tier && point.division == entry.division && point.lp == entry.lp &&
         point.wins == entry.wins && point.losses == entry.losses;
}

} // namespace

std::optional<std::string> riotIdFrom(const Json &summoner) {
  auto gameName = textAt(summoner, "gameName");
  if (!gameName || gameName->empty()) return std::nullopt;
  auto tagLine = textAt(summoner, "tagLine");
  if (!tagLine || tagLine->empty()) return gameName;
  return *gameName + "#" + *tagLine;
}

TierPair tierPair(const Json &entry, const char *tierKey, const char *divisionKey) {
  auto tier = textAt(entry, tierKey);
  if (!tier || tier->empty() || *tier == "NA" || *tier == "NONE") return {};
  std::string division = textAt(entry, divisionKey).value_or("");
  for (auto at = division.find("NA"); at != std::string::npos; at = division.find("NA"))
    division.erase(at, 2);
  return {std::move(*tier), std::move(division)};
}

RankedEntry rankedEntryFrom(const Json &entry) {
  RankedEntry e;
  e.queue = textAt(entry, "queueType").value_or("");
  TierPair current = tierPair(entry, "tier", "division");
  e.tier = std::move(current.tier);
  e.division = std::move(current.division);
  e.lp = integerAt(entry, "leaguePoints", 0);
  e.wins = integerAt(entry, "wins", 0);
  e.losses = integerAt(entry, "losses", 0);
  e.provisionalGamesRemaining = integerAt(entry, "provisionalGamesRemaining", 0);
  e.seasonHigh = tierPair(entry, "highestTier", "highestDivision");
  e.previousSeason = tierPair(entry, "previousSeasonEndTier", "previousSeasonEndDivision");
  return e;
}

std::vector<RankedEntry> rankedListFrom(const Json &rankedStats) {
  std::vector<RankedEntry> out;
  if (!rankedStats.is_object()) return out;
  auto queues = rankedStats.find("queues");
  if (queues == rankedStats.end() || !queues->is_array()) return out;
  for (const char *queue : {kSoloDuoQueue, kFlexQueue}) {
    auto entry = std::find_if(queues->begin(), queues->end(),
                              [&](const Json &e) { return textAt(e, "queueType") == queue; });
    if (entry != queues->end()) out.push_back(rankedEntryFrom(*entry));
  }
  return out;
}

std::string memberNamesText(const Json &notification) {
  std::string text = "[";
  if (notification.is_object()) {
    bool first = true;
    for (const auto &[name, value] : notification.items()) {
      if (!first) text += ", ";
      first = false;
      text += dumpJson(Json(name));
    }
  }
  return text + "]";
}

std::optional<std::int64_t> findDelta(const Json &notification) {
  if (!notification.is_object()) return std::nullopt;
  if (auto delta = deltaMemberOf(notification)) return delta;
  std::vector<std::string> nested;
  for (const auto &[name, value] : notification.items())
    if (value.is_object()) nested.push_back(name);
  std::sort(nested.begin(), nested.end());
  for (const std::string &name : nested)
    if (auto delta = deltaMemberOf(notification[name])) return delta;
  return std::nullopt;
}

std::optional<std::string> notificationQueue(const Json &notification) {
  auto queue = textAt(notification, "queueType");
  return queue && !queue->empty() ? queue : std::nullopt;
}

std::size_t appendChangedStandings(std::vector<LpPoint> &history,
                                   const std::vector<RankedEntry> &ranked, std::int64_t time,
                                   std::optional<std::int64_t> delta,
                                   const std::optional<std::string> &deltaQueue) {
  std::size_t appended = 0;
  for (const RankedEntry &entry : ranked) {
    if (entry.tier.empty()) continue;
    auto last = std::find_if(history.rbegin(), history.rend(),
                             [&](const LpPoint &p) { return p.queue == entry.queue; });
    if (last != history.rend() && sameStanding(*last, entry)) continue;
    history.push_back(LpPoint{time, entry.queue, entry.tier, entry.division, entry.lp, entry.wins,
                              entry.losses, std::nullopt});
    ++appended;
  }
  if (!delta || appended == 0) return appended;
  if (!deltaQueue) {
    if (appended == 1) history.back().delta = delta;
    return appended;
  }
  for (auto point = history.end() - static_cast<std::ptrdiff_t>(appended); point != history.end();
       ++point)
    if (point->queue == *deltaQueue) point->delta = delta;
  return appended;
}

} // namespace dravine::journal
