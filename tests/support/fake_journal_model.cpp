/*
 * Answers match-history and ranked requests of the fake client from games and standings that the
 * caller puts in. The constructor registers one handler, which runs on the client's thread and
 * reads the shared State; the setters change that State under the same lock. Adding a game stores
 * it twice: whole for requests by id, and cut down to one participant for the list. Requests the
 * handler doesn't know are left to the others.
 */
#include "fake_journal_model.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_read.h"

namespace dravine::test {

namespace {

constexpr std::string_view kListPath =
    "/lol-match-history/v1/products/lol/current-summoner/matches";
constexpr std::string_view kGamePrefix = "/lol-match-history/v1/games/";
constexpr std::string_view kRankedStatsPath = "/lol-ranked/v1/current-ranked-stats";
constexpr std::string_view kLpChangePath = "/lol-ranked/v1/current-lp-change-notification";

FakeAnswer notFound(const std::string &message) {
  return FakeAnswer::json(Json{{"errorCode", "RPC_ERROR"},
                               {"httpStatus", 404},
                               {"implementationDetails", Json::object()},
                               {"message", message}},
                          404);
}

// The whole text must be a number: "12" gives 12, while empty text, "12x" or a value beyond 64
// bits gives nothing.
std::optional<std::int64_t> number(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A query parameter's number, or the fallback.
std::int64_t parameter(std::string_view query, std::string_view name, std::int64_t fallback) {
  // The first pair with the name decides, even if its number can't be read. In
  // "begIndex=20&endIndex=39" the first pair ends at 11, so the search for endIndex goes on at 12
  // and reads 39.
  for (std::size_t at = 0; at < query.size();) {
    std::size_t end = std::min(query.find('&', at), query.size());
    std::string_view pair = query.substr(at, end - at);
    // The '=' right after the name keeps a longer name with the same start from matching.
    if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=')
      return number(pair.substr(name.size() + 1)).value_or(fallback);
    at = end + 1;
  }
  return fallback;
}

} // namespace

struct FakeJournalModel::State {
  mutable std::mutex lock;
  std::vector<Json> listed; // oldest first
  std::map<std::int64_t, Json> whole;
  Json queues;   // null: no ranked stats
  Json lpChange; // null: none

  std::optional<FakeAnswer> answer(const RecordedRequest &request) const {
    if (request.method != "GET") return std::nullopt;
    std::string_view target = request.target;
    std::string_view path = target.substr(0, target.find('?'));
    std::string_view query =
        path.size() < target.size() ? target.substr(path.size() + 1) : std::string_view();
    std::lock_guard guard(lock);
    if (path == kListPath) {
      const auto count = static_cast<std::int64_t>(listed.size());
      const std::int64_t begin =
          std::clamp<std::int64_t>(parameter(query, "begIndex", 0), 0, count);
      // endIndex is inclusive, hence the + 1, and clamping to begin turns a reversed range into an
      // empty page. With 24 games, begIndex=20 and endIndex=39 give 20 to 24, the four oldest.
      const std::int64_t end =
          std::clamp<std::int64_t>(parameter(query, "endIndex", 19) + 1, begin, count);
      Json games = Json::array();
      for (std::int64_t i = begin; i < end; ++i)
        games.push_back(listed[static_cast<std::size_t>(count - 1 - i)]);
      // gameCount is the size of this page, not of the history.
      return FakeAnswer::json(Json{{"accountId", 2000001002},
                                   {"games",
                                    {{"gameBeginDate", ""},
                                     {"gameCount", games.size()},
                                     {"gameEndDate", ""},
                                     {"gameIndexBegin", begin},
                                     {"gameIndexEnd", end - 1},
                                     {"games", games}}},
                                   {"platformId", "NA1"}});
    }
    if (path.starts_with(kGamePrefix)) {
      // A tail that isn't purely a number, such as "12/timeline", gets the 404 here instead of
      // passing to other handlers.
      auto id = number(path.substr(kGamePrefix.size()));
      auto game = id ? whole.find(*id) : whole.end();
      if (game == whole.end()) return notFound("game not found");
      return FakeAnswer::json(game->second);
    }
    if (path == kRankedStatsPath) {
      if (queues.is_null()) return notFound("no ranked stats");
      return FakeAnswer::json(Json{{"queues", queues}, {"queueMap", Json::object()}});
    }
    if (path == kLpChangePath)
      return lpChange.is_null() ? notFound("no notification") : FakeAnswer::json(lpChange);
    return std::nullopt;
  }
};

FakeJournalModel::FakeJournalModel(FakeLeagueClient &client) : state_(std::make_shared<State>()) {
  // The handler shares ownership of the State and doesn't refer to the model, so it stays valid
  // when the model goes first.
  client.handle(
      [state = state_](const RecordedRequest &request) { return state->answer(request); });
}

void FakeJournalModel::addGame(Json wholeGame, std::size_t player) {
  Json listed = wholeGame;
  // Stays empty when the index is out of range; the game is then listed without participants.
  Json own = Json::array();
  if (wholeGame["participants"].is_array() && player < wholeGame["participants"].size())
    own.push_back(wholeGame["participants"][player]);
  listed["participants"] = own;
  // The list names only the player, as it holds only the player's participant.
  if (auto identities = wholeGame.find("participantIdentities");
      identities != wholeGame.end() && identities->is_array() && player < identities->size())
    listed["participantIdentities"] = Json::array({(*identities)[player]});
  listed.erase("teams");
  const std::int64_t id = json_read::integerAt(wholeGame, "gameId", 0);
  std::lock_guard guard(state_->lock);
  // Both stores change under one lock, so no request sees only one of them updated. A repeated id
  // replaces the whole game but adds a second list entry.
  state_->whole[id] = std::move(wholeGame);
  state_->listed.push_back(std::move(listed));
}

std::size_t FakeJournalModel::games() const {
  std::lock_guard guard(state_->lock);
  return state_->listed.size();
}

void FakeJournalModel::setRankedQueues(Json queues) {
  std::lock_guard guard(state_->lock);
  state_->queues = std::move(queues);
}

// Returns a copy, so changes to it take effect only through setRankedQueues.
Json FakeJournalModel::rankedQueues() const {
  std::lock_guard guard(state_->lock);
  return state_->queues;
}

void FakeJournalModel::setLpChange(Json notification) {
  std::lock_guard guard(state_->lock);
  state_->lpChange = std::move(notification);
}

} // namespace dravine::test
