/*
 * Turns a champion-select session into a running game and answers requests about its players:
 * ranked stats, champion mastery and recent games. startGame gives each member a seat number,
 * stores the players in the shared State and publishes the game session; the handler, on the
 * client's thread, then finds them there by puuid. The made-up figures are computed from the seat,
 * so they repeat from run to run, and a few seats named by constants of the class are special
 * cases. setPhase has an effect only after startGame.
 */
#include "fake_roster_model.h"

#include <array>
#include <mutex>
#include <optional>
#include <vector>

namespace dravine::test {

namespace {

constexpr const char *kSessionPath = "/lol-gameflow/v1/session";
constexpr std::array<const char *, 5> kPositions = {"TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"};
constexpr std::array<const char *, 10> kNames = {
    "Quillfeather#EUW", "Mossback#4410",  "Tidecaller#NA1",  "Emberline#777",   "Northwind#GG",
    "Saltmarsh#2031",   "Hollowpine#OCE", "Brightforge#KR1", "Coldharbor#9001", "Fenwick#LAN"};
constexpr std::array<const char *, 8> kTiers = {"GOLD",     "PLATINUM", "EMERALD", "SILVER",
                                                "PLATINUM", "GOLD",     "DIAMOND", "EMERALD"};
constexpr std::array<const char *, 4> kDivisions = {"IV", "III", "II", "I"};
// Champions the made-up players play in their other games.
constexpr std::array<std::int64_t, 6> kOtherChampions = {1, 22, 51, 99, 113, 202};

struct Player {
  std::string puuid;
  std::string riotId;
  std::int64_t championId = 0;
  int seat = 0;
};

std::string puuidOf(int seat) { return "sim-puuid-" + std::to_string(1000 + seat); }

Json rankedStats(int seat) {
  if (seat == FakeRosterModel::kUnranked) return Json{{"queues", Json::array()}};
  int wins = 20 + seat * 7, losses = 18 + seat * 5;
  return Json{{"queues", Json::array({{{"queueType", "RANKED_SOLO_5x5"},
                                       {"tier", kTiers[seat % kTiers.size()]},
                                       {"division", kDivisions[seat % kDivisions.size()]},
                                       {"leaguePoints", (seat * 37) % 100},
                                       {"wins", wins},
                                       {"losses", losses},
                                       {"isProvisional", false},
                                       {"provisionalGamesRemaining", 0}}})}};
}

Json masteries(const Player &p) {
  Json list = Json::array();
  // The first-timer has no entry for the picked champion, but the list isn't empty, as the entry
  // below is added for everyone.
  if (p.seat != FakeRosterModel::kFirstTime)
    list.push_back({{"championId", p.championId},
                    {"championLevel", 4 + p.seat % 6},
                    {"championPoints", 21000 + p.seat * 13750},
                    {"lastPlayTime", 1781400000000},
                    {"puuid", p.puuid}});
  list.push_back({{"championId", kOtherChampions[p.seat % kOtherChampions.size()]},
                  {"championLevel", 3},
                  {"championPoints", 9800},
                  {"puuid", p.puuid}});
  return list;
}

// Twenty games, newest first, with only this player's participant, as the client lists them.
Json recentGames(const Player &p) {
  Json games = Json::array();
  const std::int64_t newest = 1781400000000;
  for (int i = 0; i < 20; ++i) {
    // Two of three games are on the picked champion. In the rest i + seat divides by 3, so the
    // index below is 0 or 3 and gives champion 1 or 99; only kFirstTime goes through all six.
    bool onChampion = p.seat != FakeRosterModel::kFirstTime && (i + p.seat) % 3 != 0;
    // The streak is exactly five wins, since game 5 is odd and lost. For other seats any five
    // games in a row hold three wins: seat 0 wins games 0, 1 and 3 and loses 2 and 4.
    bool win = p.seat == FakeRosterModel::kStreak ? i < 5 || i % 2 == 0 : (i * 7 + p.seat) % 5 < 3;
    std::int64_t champion = onChampion ? p.championId : kOtherChampions[(i + p.seat) % 6];
    Json participant{{"participantId", 1},
                     {"championId", champion},
                     {"teamId", 100},
                     {"spell1Id", 4},
                     {"spell2Id", 14},
                     {"stats",
                      {{"win", win},
                       {"kills", 3 + i % 7},
                       {"deaths", 2 + i % 5},
                       {"assists", 4 + i % 9},
                       {"gameEndedInEarlySurrender", false}}},
                     {"timeline", {{"lane", "MIDDLE"}, {"role", "SOLO"}}}};
    // A hundred ids for each seat keep the players' games apart: seat 2, game 3 is 7000000203.
    games.push_back({{"gameId", 7000000000 + p.seat * 100 + i},
                     {"gameCreation", newest - i * 86400000LL},
                     {"gameDuration", 1500 + i * 30},
                     {"gameMode", "CLASSIC"},
                     {"gameType", "MATCHED_GAME"},
                     {"mapId", 11},
                     {"queueId", 420},
                     {"participants", Json::array({participant})},
                     {"participantIdentities",
                      Json::array({{{"participantId", 1}, {"player", {{"puuid", p.puuid}}}}})}});
  }
  // The range is fixed, as the handler ignores begIndex and endIndex in the query.
  return Json{{"accountId", 0},
              {"platformId", "NA1"},
              {"games",
               {{"gameCount", 20}, {"gameIndexBegin", 0}, {"gameIndexEnd", 19}, {"games", games}}}};
}

Json teamEntry(const Player &p, const std::string &position, bool autofilled) {
  // Without a '#' the whole text becomes the name and the tag stays empty.
  auto hash = p.riotId.find('#');
  Json entry{{"championId", p.championId},
             {"puuid", p.puuid},
             {"selectedPosition", position},
             {"selectedRole", ""},
             {"summonerId", 5000 + p.seat},
             {"summonerName", ""},
             {"gameName", p.riotId.substr(0, hash)},
             {"tagLine", hash == std::string::npos ? "" : p.riotId.substr(hash + 1)},
             {"teamParticipantId", 1 + p.seat}};
  if (autofilled) entry["isAutofilled"] = true;
  return entry;
}

} // namespace

struct FakeRosterModel::State {
  std::mutex lock;
  std::vector<Player> players;
  Json session; // null until a game starts
  // May be empty; the local player then gets made-up stats like the others. It is called with the
  // lock held, so it must not call startGame or setPhase, which take the same lock.
  std::function<Json()> selfRanked;
  std::string selfPuuid;
};

FakeRosterModel::FakeRosterModel(FakeLeagueClient &client, std::function<Json()> selfRanked)
    : client_(client), state_(std::make_shared<State>()) {
  // Set before the handler is registered, as the client's thread may run it from then on.
  state_->selfRanked = std::move(selfRanked);
  client_.handle([state = state_](const RecordedRequest &request) -> std::optional<FakeAnswer> {
    if (request.method != "GET") return std::nullopt;
    std::lock_guard guard(state->lock);
    for (const Player &p : state->players) {
      const std::string &id = p.puuid;
      std::optional<Json> answer;
      // This target and the mastery one must match exactly; the match history one may carry a
      // query.
      if (request.target == "/lol-ranked/v1/ranked-stats/" + id)
        answer = id == state->selfPuuid && state->selfRanked ? Json{{"queues", state->selfRanked()}}
                                                             : rankedStats(p.seat);
      else if (request.target == "/lol-champion-mastery/v1/" + id + "/champion-mastery")
        answer = masteries(p);
      else if (request.target.starts_with("/lol-match-history/v1/products/lol/" + id + "/matches"))
        answer = recentGames(p);
      if (!answer) continue;
      // Checked only once a target has matched, so requests about the other players are still
      // answered.
      if (p.seat == kFailing)
        return FakeAnswer::json(
            Json{{"errorCode", "RPC_ERROR"}, {"httpStatus", 500}, {"message", "Simulated failure"}},
            500);
      return FakeAnswer::json(*answer);
    }
    return std::nullopt;
  });
}

void FakeRosterModel::startGame(const Json &champSelect, const std::string &selfPuuid,
                                const std::string &selfRiotId) {
  // The defaults differ, -1 here and -2 for a member, so missing cell ids never make a member the
  // local player.
  const std::int64_t localCell = champSelect.value("localPlayerCellId", std::int64_t{-1});
  Json teams[2] = {Json::array(), Json::array()};
  Json selections = Json::array();
  std::vector<Player> players;
  // Runs on across both teams while index restarts: with five a side, the second team's first
  // member has seat 5 and index 0. The local player takes up a seat too.
  int seat = 0;
  for (const char *side : {"myTeam", "theirTeam"}) {
    const Json members = champSelect.value(side, Json::array());
    int index = 0;
    for (const Json &member : members) {
      bool self = member.value("cellId", std::int64_t{-2}) == localCell;
      Player p{self ? selfPuuid : puuidOf(seat), self ? selfRiotId : kNames[seat % kNames.size()],
               member.value("championId", std::int64_t{0}), seat};
      std::string position = member.value("assignedPosition", std::string());
      for (char &c : position)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Goes by the place in the team, so a third member without a position gets MIDDLE.
      if (position.empty()) position = kPositions[index % kPositions.size()];
      // The comparison is the array index: 0 for myTeam, 1 for theirTeam.
      teams[side[0] == 't'].push_back(teamEntry(p, position, seat == kAutofilled));
      selections.push_back({{"championId", p.championId},
                            {"puuid", p.puuid},
                            {"selectedSkinIndex", 0},
                            {"spell1Id", member.value("spell1Id", 4)},
                            {"spell2Id", member.value("spell2Id", 14)}});
      players.push_back(std::move(p));
      ++seat;
      ++index;
    }
  }
  Json session{{"phase", "InProgress"},
               {"gameData",
                {{"gameId", champSelect.value("gameId", std::int64_t{0})},
                 {"isCustomGame", false},
                 {"queue", {{"id", champSelect.value("queueId", std::int64_t{420})}}},
                 {"teamOne", teams[0]},
                 {"teamTwo", teams[1]},
                 {"playerChampionSelections", selections}}},
               {"map", {{"id", 11}}}};
  {
    // The players are stored before the session is published, so whoever reads the new session can
    // already ask about them. The lock ends with this block, before the call into the client,
    // whose thread takes it in the handler.
    std::lock_guard guard(state_->lock);
    state_->players = std::move(players);
    state_->selfPuuid = selfPuuid;
    state_->session = session;
  }
  client_.answerJson(kSessionPath, session);
}

void FakeRosterModel::setPhase(const std::string &phase) {
  Json session;
  {
    std::lock_guard guard(state_->lock);
    // Before the first startGame there is no session to change, and nothing is published.
    if (state_->session.is_null()) return;
    state_->session["phase"] = phase;
    session = state_->session;
  }
  client_.answerJson(kSessionPath, session);
}

} // namespace dravine::test
