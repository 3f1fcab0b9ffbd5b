#include "simulated_season.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/json_read.h"

namespace dravine::test {

namespace {

constexpr std::array<const char *, 9> kTiers = {
    "IRON", "BRONZE", "SILVER", "GOLD", "PLATINUM", "EMERALD", "DIAMOND", "MASTER", "GRANDMASTER"};
constexpr std::array<const char *, 4> kDivisions = {"IV", "III", "II", "I"};
constexpr int kMaster = 7;

// One position's usual picture: lane and role as the client's timeline names them, spells,
// keystone and secondary tree, the items of a finished build and the trinket.
struct PositionLook {
  const char *lane;
  const char *role;
  std::int64_t spell2;
  std::int64_t keystone;
  std::int64_t subStyle;
  std::array<std::int64_t, 6> items;
  std::int64_t trinket;
  int csPerMinute;
};
constexpr std::array<PositionLook, 5> kPositions = {{
    {"TOP", "SOLO", 12, 8010, 8400, {6631, 3047, 3053, 3742, 6333, 1055}, 3340, 7},
    {"JUNGLE", "NONE", 11, 8010, 8100, {6692, 3111, 3071, 3053, 6333, 0}, 3364, 6},
    {"MIDDLE", "SOLO", 14, 8112, 8200, {6655, 3020, 3089, 3157, 4645, 1056}, 3340, 8},
    {"BOTTOM", "CARRY", 7, 8008, 8300, {6672, 3006, 3031, 3094, 3036, 1055}, 3363, 8},
    {"BOTTOM", "SUPPORT", 3, 8439, 8300, {3190, 3158, 3109, 3050, 3222, 3865}, 3364, 1},
}};

// Champion select's teams when there was none: the simulator's usual ten.
const Json kDefaultLineup = Json::array({86, 254, 103, 81, 117, 777, 121, 61, 222, 412});
constexpr std::size_t kPlayer = 2;        // the player plays the middle lane
constexpr std::size_t kPlayerOnChaos = 7; // the middle lane of team 200
const char *const kPositionNames[] = {"top", "jungle", "middle", "bottom", "utility"};

Json rankedEntry(const char *queue, const char *tier, const char *division, std::int64_t lp,
                 std::int64_t wins, std::int64_t losses) {
  return Json{{"queueType", queue},
              {"tier", tier},
              {"division", division},
              {"leaguePoints", lp},
              {"wins", wins},
              {"losses", losses},
              {"isProvisional", false},
              {"provisionalGamesRemaining", 0},
              {"highestTier", "DIAMOND"},
              {"highestDivision", "IV"},
              {"previousSeasonEndTier", "PLATINUM"},
              {"previousSeasonEndDivision", "I"},
              {"miniSeriesProgress", ""}};
}

} // namespace

SimulatedSeason::SimulatedSeason(FakeJournalModel &journal, std::uint32_t seed)
    : journal_(journal), random_(seed), lineup_(kDefaultLineup) {
  solo_ = Standing{5, 1, 62, 10, 8}; // EMERALD III
  flex_ = Standing{3, 3, 40, 6, 5};  // GOLD I
  publishStanding();
}

Json SimulatedSeason::game(std::int64_t id, std::int64_t creation, std::int64_t queueId,
                           const Json &lineup, bool won, bool remake, std::size_t player) {
  const bool aram = queueId == 450;
  std::uniform_int_distribution<int> minutes(aram ? 16 : 22, aram ? 24 : 38);
  const std::int64_t duration = remake ? 210 : minutes(random_) * 60 + random_() % 60;
  const double scale = static_cast<double>(duration) / 60.0;
  const std::int64_t playerTeam = player < 5 ? 100 : 200;
  Json participants = Json::array();
  Json identities = Json::array();
  for (std::size_t i = 0; i < 10; ++i) {
    const std::size_t slot = i % 5;
    const PositionLook &look = kPositions[slot];
    const std::int64_t teamId = i < 5 ? 100 : 200;
    const bool teamWon = (teamId == playerTeam) == won;
    std::uniform_int_distribution<int> kills(teamWon ? 2 : 0, teamWon ? 11 : 6);
    std::uniform_int_distribution<int> deaths(teamWon ? 0 : 3, teamWon ? 5 : 9);
    std::uniform_int_distribution<int> assists(slot == 4 ? 8 : 2, slot == 4 ? 22 : 12);
    const std::int64_t cs = remake ? 12 : static_cast<std::int64_t>(look.csPerMinute * scale);
    std::array<std::int64_t, 6> items = look.items;
    // Shorter games end with fewer finished items.
    const std::size_t finished = remake ? 1 : std::min<std::size_t>(6, 2 + duration / 480);
    for (std::size_t item = finished; item < items.size(); ++item)
      items[item] = 0;
    Json stats{{"assists", remake ? 0 : assists(random_)},
               {"champLevel", remake ? 3 : std::min<std::int64_t>(18, 6 + duration / 150)},
               {"deaths", remake ? 0 : deaths(random_)},
               {"gameEndedInEarlySurrender", remake},
               {"goldEarned",
                static_cast<std::int64_t>((remake ? 500 : 380) * scale) + (teamWon ? 1500 : 0)},
               {"kills", remake ? 0 : kills(random_)},
               {"neutralMinionsKilled", slot == 1 ? cs : 0},
               {"perk0", look.keystone},
               {"perkSubStyle", look.subStyle},
               {"totalDamageDealtToChampions",
                static_cast<std::int64_t>((slot == 4 ? 260 : 640) * scale) + random_() % 4000},
               {"totalMinionsKilled", slot == 1 ? 0 : cs},
               {"visionScore", static_cast<std::int64_t>((slot == 4 ? 2.2 : 0.8) * scale)},
               {"win", teamWon}};
    for (std::size_t item = 0; item < items.size(); ++item)
      stats["item" + std::to_string(item)] = items[item];
    stats["item6"] = look.trinket;
    participants.push_back(Json{{"participantId", i + 1},
                                {"championId", lineup[i]},
                                {"teamId", teamId},
                                {"spell1Id", 4},
                                {"spell2Id", aram ? 32 : look.spell2},
                                {"highestAchievedSeasonTier", "EMERALD"},
                                {"stats", std::move(stats)},
                                {"timeline",
                                 {{"participantId", i + 1},
                                  {"lane", aram ? "MIDDLE" : look.lane},
                                  {"role", aram ? "DUO" : look.role}}}});
    const std::string number = std::to_string(id % 100000) + "-" + std::to_string(i + 1);
    identities.push_back(
        Json{{"participantId", i + 1},
             {"player",
              {{"gameName", i == player ? "Simulated" : "Sim" + number},
               {"tagLine", "SIM"},
               {"puuid", i == player ? std::string(kSimulatedPuuid) : "sim-puuid-" + number}}}});
  }
  const bool firstWon = (playerTeam == 100) == won;
  return Json{{"gameId", id},
              {"gameCreation", creation},
              {"gameDuration", duration},
              {"gameMode", aram ? "ARAM" : "CLASSIC"},
              {"gameType", "MATCHED_GAME"},
              {"mapId", aram ? 12 : 11},
              {"queueId", queueId},
              {"participantIdentities", std::move(identities)},
              {"participants", std::move(participants)},
              {"teams", Json::array({{{"teamId", 100}, {"win", firstWon ? "Win" : "Fail"}},
                                     {{"teamId", 200}, {"win", firstWon ? "Fail" : "Win"}}})}};
}

std::int64_t SimulatedSeason::applyResult(Standing &standing, bool won) {
  std::uniform_int_distribution<int> gain(17, 24), loss(14, 20);
  const std::int64_t delta = won ? gain(random_) : -loss(random_);
  (won ? standing.wins : standing.losses) += 1;
  standing.lp += delta;
  if (standing.tier < kMaster && standing.lp >= 100) {
    standing.lp -= 100;
    if (++standing.division == 4) {
      standing.division = 0;
      ++standing.tier;
    }
  } else if (standing.lp < 0) {
    if (standing.tier == 0 && standing.division == 0) {
      standing.lp = 0;
    } else {
      standing.lp += 100;
      if (--standing.division < 0) {
        standing.division = 3;
        --standing.tier;
      }
    }
  }
  return delta;
}

void SimulatedSeason::publishStanding() {
  auto entry = [](const char *queue, const Standing &s) {
    return rankedEntry(queue, kTiers[static_cast<std::size_t>(s.tier)],
                       s.tier >= kMaster ? "NA" : kDivisions[static_cast<std::size_t>(s.division)],
                       s.lp, s.wins, s.losses);
  };
  journal_.setRankedQueues(
      Json::array({entry("RANKED_SOLO_5x5", solo_), entry("RANKED_FLEX_SR", flex_),
                   rankedEntry("CHERRY", "NONE", "NA", 0, 0, 0)}));
}

void SimulatedSeason::playEarlierGames(int count, std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const std::int64_t now = duration_cast<milliseconds>(when.time_since_epoch()).count();
  std::vector<std::int64_t> others = {157, 64, 245, 51,  412, 24, 76,  236, 350, 55, 11, 266,
                                      28,  22, 497, 126, 131, 43, 238, 4,   202, 32, 122};
  const std::array<std::int64_t, 6> mine = {103, 61, 134, 7, 517, 99};
  for (int i = count; i >= 1; --i) {
    // About three games an evening, the oldest first.
    const std::int64_t creation = now - static_cast<std::int64_t>(i) * 7 * 3600 * 1000 / 3 -
                                  static_cast<std::int64_t>(random_() % 1800) * 1000;
    std::int64_t queue = 420;
    if (i % 9 == 4) queue = 450;
    if (i % 11 == 6) queue = 440;
    const bool remake = i == 5;
    std::shuffle(others.begin(), others.end(), random_);
    const std::size_t player = i % 3 == 0 ? kPlayerOnChaos : kPlayer;
    const std::size_t lanePartner = player == kPlayer ? kPlayerOnChaos : kPlayer;
    const std::int64_t champion = mine[random_() % mine.size()];
    Json lineup = Json::array();
    for (std::size_t p = 0, other = 0; p < 10; ++p)
      lineup.push_back(p == player || (i % 6 == 0 && p == lanePartner) ? champion
                                                                       : others[other++]);
    const bool won = remake ? false : random_() % 100 < 54;
    if (queue == 420 && !remake) applyResult(solo_, won);
    if (queue == 440) applyResult(flex_, won);
    journal_.addGame(game(nextGameId_++, creation, queue, lineup, won, remake, player), player);
  }
  publishStanding();
}

void SimulatedSeason::startGame(const Json &session) {
  lineup_ = kDefaultLineup;
  if (!session.is_object()) return;
  // Ours by their assigned positions. Theirs are hidden in champion select: the champions the
  // scenario picks go to their usual lanes, any other fills the first free one.
  for (const Json &cell : session.value("myTeam", Json::array()))
    for (std::size_t slot = 0; slot < 5; ++slot)
      if (json_read::textAt(cell, "assignedPosition") == kPositionNames[slot] &&
          json_read::integerAt(cell, "championId", 0) > 0)
        lineup_[slot] = cell["championId"];
  static constexpr std::pair<std::int64_t, std::size_t> kUsualSlots[] = {
      {777, 0}, {121, 1}, {61, 2}, {222, 3}, {412, 4}};
  std::array<std::int64_t, 5> theirs{};
  std::vector<std::int64_t> unplaced;
  for (const Json &cell : session.value("theirTeam", Json::array())) {
    const std::int64_t champion = json_read::integerAt(cell, "championId", 0);
    if (champion <= 0) continue;
    auto usual = std::find_if(std::begin(kUsualSlots), std::end(kUsualSlots),
                              [&](const auto &entry) { return entry.first == champion; });
    if (usual != std::end(kUsualSlots) && theirs[usual->second] == 0)
      theirs[usual->second] = champion;
    else
      unplaced.push_back(champion);
  }
  for (std::size_t slot = 0; slot < 5; ++slot) {
    if (theirs[slot] == 0 && !unplaced.empty()) {
      theirs[slot] = unplaced.front();
      unplaced.erase(unplaced.begin());
    }
    if (theirs[slot] != 0) lineup_[5 + slot] = theirs[slot];
  }
}

void SimulatedSeason::finishGame(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const bool won = random_() % 100 < 55;
  Json played = game(nextGameId_++, 0, 420, lineup_, won, false, kPlayer);
  const std::int64_t ended = duration_cast<milliseconds>(now.time_since_epoch()).count();
  played["gameCreation"] = ended - played["gameDuration"].get<std::int64_t>() * 1000 - 90000;
  const std::int64_t delta = applyResult(solo_, won);
  journal_.addGame(played, kPlayer);
  publishStanding();
  journal_.setLpChange(Json{{"gameId", played["gameId"]},
                            {"queueType", "RANKED_SOLO_5x5"},
                            {"leaguePoints", solo_.lp},
                            {"leaguePointsDelta", delta},
                            {"wins", solo_.wins},
                            {"losses", solo_.losses},
                            {"displayType", "NONE"}});
  lineup_ = kDefaultLineup;
}

} // namespace dravine::test
