#include "journal/sync.h"

#include <boost/asio/async_result.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/json_read.h"
#include "common/log.h"
#include "journal/games.h"
#include "journal/ranked.h"
#include "lcu/requests.h"

namespace dravine::journal {

namespace asio = boost::asio;

namespace {

bool isNotFound(const Result<Json> &answer) {
  return !answer && answer.error().kind == ErrorKind::NotFound;
}

// The text is made and written on the file executor, so a large journal costs the caller's
// thread nothing; the run resumes on its own executor with the outcome. Not a coroutine:
// GCC 12 releases shared pointers passed by value to a coroutine once too often.
template <class Records>
asio::awaitable<Result<void>> saveOffThread(const asio::any_io_executor &fileWork,
                                            const std::shared_ptr<JournalFile> &file,
                                            const std::shared_ptr<const Records> &records) {
  return asio::async_initiate<decltype(asio::use_awaitable), void(Result<void>)>(
      [fileWork, file, records](auto handler) {
        asio::post(fileWork, [file, records, handler = std::move(handler)]() mutable {
          Result<void> saved = saveJournal(*file, *records);
          auto resume = asio::get_associated_executor(handler);
          asio::dispatch(resume,
                         [handler = std::move(handler), saved = std::move(saved)]() mutable {
                           std::move(handler)(std::move(saved));
                         });
        });
      },
      asio::use_awaitable);
}

std::int64_t millisecondsSince1970(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// The current summoner's puuid; empty when the client does not tell it.
asio::awaitable<std::string> currentPuuid(const lcu::LcuClient &client) {
  Result<Json> summoner = co_await lcu::lcuGet(client, kSummonerPath);
  co_return summoner ? json_read::textAt(*summoner, "puuid").value_or("") : std::string();
}

} // namespace

asio::awaitable<void> syncMatchHistory(SyncSetup setup, const lcu::LcuClient &client) {
  Result<Json> answer = co_await lcu::lcuGet(client, kMatchListPath);
  if (!answer) {
    if (!isNotFound(answer)) hostLog(LogArea::History, answer.error().text());
    co_return;
  }
  const std::vector<StoredMatch> listed = parseListedGames(*answer);
  std::unordered_map<std::int64_t, std::int64_t> participantIds;
  if (const Json *games = json_read::at(*answer, "/games/games"); games && games->is_array())
    for (const Json &game : *games)
      if (auto gameId = json_read::integerAt(game, "gameId"))
        if (auto participant = listedParticipantId(game))
          participantIds.try_emplace(*gameId, *participant);

  Merged merged;
  setup.bridge->withMatches([&](std::vector<StoredMatch> &stored) {
    merged = mergeListedGames(stored, listed);
    if (merged.changed) stored = merged.matches;
  });
  std::vector<StoredMatch> &games = merged.matches;
  bool changed = merged.changed;

  // The player's puuid tells them from a player of the same champion on the other side; asked
  // once, when a game is to be searched.
  std::optional<std::string> puuid;
  for (StoredMatch &game : games) {
    if (!needsOpponentSearch(game)) continue;
    if (!puuid) puuid = co_await currentPuuid(client);
    const std::string id = std::to_string(game.gameId);
    Result<Json> whole = co_await lcu::lcuGet(client, kGamePathPrefix + id);
    if (!whole && !isNotFound(whole)) {
      hostLog(LogArea::History, "game " + id + ": " + whole.error().text());
      continue;
    }
    game.opponent.reset();
    PlayerIdentity player{*puuid, std::nullopt};
    if (auto participant = participantIds.find(game.gameId); participant != participantIds.end())
      player.participantId = participant->second;
    if (whole)
      if (std::optional<GameDetail> detail = readWholeGame(*whole))
        game.opponent = findLaneOpponent(*detail, game.championId, player);
    // Without an identity a mirror match may still find the player's own line.
    if (game.opponent && isOwnLine(game, *game.opponent)) game.opponent.reset();
    game.opponentRule = kSearchedRule;
    changed = true;
  }
  if (!changed) co_return;

  auto saved = std::make_shared<const std::vector<StoredMatch>>(std::move(games));
  setup.bridge->withMatches([&](std::vector<StoredMatch> &stored) { stored = *saved; });
  hostLog(LogArea::History, std::to_string(merged.newGames) + " new games, " +
                                std::to_string(saved->size()) + " saved");
  Result<void> written;
  if (setup.fileWork)
    written = co_await saveOffThread(*setup.fileWork, setup.matchFile, saved);
  else
    written = saveJournal(*setup.matchFile, *saved);
  if (!written && setup.matchFile->logsFailure())
    hostLog(LogArea::History, "saving failed: " + written.error().text());
  setup.bridge->emitter().emitHistoryUpdated();
}

asio::awaitable<void> syncRankedStanding(SyncSetup setup, const lcu::LcuClient &client) {
  Result<Json> summoner = co_await lcu::lcuGet(client, kSummonerPath);
  if (summoner) {
    std::optional<std::string> riotId = riotIdFrom(*summoner);
    setup.bridge->withAccount([&](AccountSummary &account) { account.riotId = riotId; });
  }

  Result<Json> stats = co_await lcu::lcuGet(client, kRankedStatsPath);
  if (!stats) {
    if (!isNotFound(stats)) hostLog(LogArea::Ranked, stats.error().text());
    co_return;
  }
  std::vector<RankedEntry> ranked = rankedListFrom(*stats);
  const std::int64_t now = millisecondsSince1970(setup.clock());

  std::optional<std::int64_t> delta;
  std::optional<std::string> deltaQueue;
  Result<Json> notification = co_await lcu::lcuGet(client, kLpChangePath);
  if (notification && !notification->is_null()) {
    hostLog(LogArea::Ranked, "end-of-game notification fields " + memberNamesText(*notification));
    delta = findDelta(*notification);
    deltaQueue = notificationQueue(*notification);
  }

  std::size_t appended = 0;
  std::shared_ptr<const std::vector<LpPoint>> points;
  setup.bridge->withAccount([&](AccountSummary &account) {
    appended = appendChangedStandings(account.lpHistory, ranked, now, delta, deltaQueue);
    account.ranked = std::move(ranked);
    if (appended > 0) points = std::make_shared<const std::vector<LpPoint>>(account.lpHistory);
  });

  if (points) {
    hostLog(LogArea::Ranked, std::to_string(appended) + " LP points logged, " +
                                 std::to_string(points->size()) + " saved");
    Result<void> written;
    if (setup.fileWork)
      written = co_await saveOffThread(*setup.fileWork, setup.lpFile, points);
    else
      written = saveJournal(*setup.lpFile, *points);
    if (!written && setup.lpFile->logsFailure())
      hostLog(LogArea::Ranked, "saving failed: " + written.error().text());
  }
  setup.bridge->emitter().emitAccountUpdated();
}

} // namespace dravine::journal
