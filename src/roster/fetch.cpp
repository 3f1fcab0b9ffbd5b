#include "roster/fetch.h"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/json_read.h"
#include "common/log.h"
#include "common/runtime.h"
#include "lcu/requests.h"
#include "roster/roster.h"

namespace dravine::roster {

namespace asio = boost::asio;
using namespace asio::experimental::awaitable_operators;

namespace {

constexpr std::size_t kLanes = 3;
constexpr const char *kSummonerPath = "/lol-summoner/v1/current-summoner";

struct Budget {
  std::chrono::steady_clock::time_point deadline;
  bool throttled = false; // the client answered 429: ask it nothing more
  int asked = 0;
  int answered = 0;
};

bool tooManyRequests(const Error &error) {
  return error.kind == ErrorKind::Status && error.chain.size() > 1 &&
         error.chain[1].starts_with("HTTP 429");
}

asio::awaitable<std::optional<Json>> ask(const lcu::LcuClient &client, std::string path,
                                         Budget &budget) {
  if (budget.throttled || std::chrono::steady_clock::now() >= budget.deadline)
    co_return std::nullopt;
  ++budget.asked;
  Result<Json> answer = co_await lcu::lcuGet(client, std::move(path));
  if (!answer) {
    if (tooManyRequests(answer.error())) budget.throttled = true;
    co_return std::nullopt;
  }
  ++budget.answered;
  co_return std::move(*answer);
}

asio::awaitable<void> readLane(const lcu::LcuClient &client, std::vector<RosterPlayer> &players,
                               std::size_t lane, Budget &budget) {
  for (std::size_t i = lane; i < players.size(); i += kLanes) {
    RosterPlayer &player = players[i];
    const std::string &puuid = player.seat.puuid;
    if (puuid.empty()) continue; // a bot: nothing to ask
    if (std::optional<Json> stats = co_await ask(client, rankedStatsPath(puuid), budget))
      player.soloDuo = standingFrom(*stats);
    if (std::optional<Json> masteries = co_await ask(client, masteryPath(puuid), budget))
      player.mastery = masteryFrom(*masteries, player.seat.championId);
    if (std::optional<Json> games = co_await ask(client, recentGamesPath(puuid), budget))
      player.form = formFrom(*games, player.seat.championId);
  }
}

asio::awaitable<GameRoster> readRoster(const lcu::LcuClient &client, SeatedGame game) {
  Budget budget{std::chrono::steady_clock::now() + kRosterBudget};
  std::string self;
  if (std::optional<Json> summoner = co_await ask(client, kSummonerPath, budget))
    self = json_read::textAt(*summoner, "puuid").value_or("");

  GameRoster roster{game.gameId, game.queueId, {}};
  for (Seat &seat : game.seats) {
    bool isSelf = !self.empty() && seat.puuid == self;
    roster.players.push_back(RosterPlayer{std::move(seat), isSelf, {}, {}, {}});
  }
  co_await (readLane(client, roster.players, 0, budget) &&
            readLane(client, roster.players, 1, budget) &&
            readLane(client, roster.players, 2, budget));
  hostLog(LogArea::Roster, "game " + std::to_string(roster.gameId) + ", " +
                               std::to_string(roster.players.size()) + " players, " +
                               std::to_string(budget.answered) + " of " +
                               std::to_string(budget.asked) + " requests answered" +
                               (budget.throttled ? " (the client asked us to slow down)" : ""));
  co_return roster;
}

} // namespace

asio::awaitable<Result<Json>> getGameRoster(lcu::Environment environment, RosterCache &cache) {
  Result<lcu::LcuClient> client = co_await lcu::findClient(environment);
  if (!client) co_return fail(client.error());
  Result<Json> session = co_await lcu::lcuGet(*client, kGameflowSessionPath);
  if (!session && session.error().kind == ErrorKind::NotFound) co_return Json(nullptr);
  if (!session) co_return fail(session.error());
  std::optional<SeatedGame> game = readSeatedGame(*session);
  if (!game) co_return Json(nullptr);

  // One reading per game: a second caller waits for the first one's roster, for as long as a
  // reading may take.
  const auto waitUntil = std::chrono::steady_clock::now() + kRosterBudget * 2;
  for (;;) {
    {
      std::lock_guard guard(cache.lock);
      if (cache.gameId == game->gameId && cache.roster) co_return *cache.roster;
      if (!(cache.reading && cache.gameId == game->gameId) ||
          std::chrono::steady_clock::now() >= waitUntil) {
        cache.gameId = game->gameId;
        cache.reading = true;
        cache.roster.reset();
        break;
      }
    }
    co_await sleepFor(std::chrono::milliseconds(100));
  }
  GameRoster roster = co_await readRoster(*client, std::move(*game));
  Json answer = toJson(roster);
  {
    std::lock_guard guard(cache.lock);
    if (cache.gameId == roster.gameId) {
      cache.roster = answer;
      cache.reading = false;
    }
  }
  co_return answer;
}

void registerRosterCommands(CommandTable &table, lcu::Environment environment) {
  auto cache = std::make_shared<RosterCache>();
  table.addBackground("get_game_roster",
                      [environment, cache](Args &, CommandContext &) -> BackgroundWork {
                        return [environment, cache]() -> asio::awaitable<CommandResult> {
                          // The table's entry keeps the cache alive for the program's life.
                          return getGameRoster(environment, *cache);
                        };
                      });
}

} // namespace dravine::roster
