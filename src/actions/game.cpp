// get_game: one whole game of the journal, read from the client when the page opens it.
#include "actions/commands.h"
#include "journal/games.h"
#include "journal/sync.h"
#include "lcu/requests.h"

namespace dravine::actions {

boost::asio::awaitable<Result<Json>> getGame(ClientAccess access, std::int64_t gameId) {
  Result<lcu::LcuClient> found = co_await lcu::findClient(access.environment);
  if (!found) co_return fail(found.error());
  Result<Json> answer =
      co_await lcu::lcuGet(*found, journal::kGamePathPrefix + std::to_string(gameId));
  if (!answer && answer.error().kind == ErrorKind::NotFound) co_return Json(nullptr);
  if (!answer) co_return fail(answer.error());
  std::optional<journal::GameDetail> game = journal::readWholeGame(*answer);
  co_return game ? toJson(*game) : Json(nullptr);
}

} // namespace dravine::actions
