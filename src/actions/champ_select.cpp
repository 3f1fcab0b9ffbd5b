// Hover and lock in: the player's own open action in the client's champion-select session.
#include "actions/commands.h"
#include "common/log.h"
#include "common/runtime.h"
#include "lcu/requests.h"
#include "lcu/session.h"

namespace dravine::actions {

namespace asio = boost::asio;

namespace {

constexpr const char *kSessionPath = "/lol-champ-select/v1/session";

const char *actionType(bool ban) { return ban ? "ban" : "pick"; }

std::string actionPath(std::int64_t id) {
  return std::string(kSessionPath) + "/actions/" + std::to_string(id);
}

std::unexpected<Error> refused(const char *code) { return fail(ErrorKind::Refused, {code}); }

// Not found means champion select is over, or never began.
asio::awaitable<Result<Json>> readSession(const lcu::LcuClient &client) {
  Result<Json> session = co_await lcu::lcuGet(client, kSessionPath);
  if (!session && session.error().kind == ErrorKind::NotFound) co_return refused(kNotInChampSelect);
  co_return session;
}

// What both commands do first: the client, the phase, the session, the player's action.
struct OpenAction {
  lcu::LcuClient client;
  lcu::OwnAction action;
};

asio::awaitable<Result<OpenAction>> findOpenAction(const ClientAccess &access, const char *type) {
  Result<lcu::LcuClient> client = co_await lcu::findClient(access.environment);
  if (!client) co_return fail(client.error());
  Result<void> inChampSelect = co_await ensureChampSelect(*client);
  if (!inChampSelect) co_return fail(inChampSelect.error());
  Result<Json> session = co_await readSession(*client);
  if (!session) co_return fail(session.error());
  std::optional<lcu::OwnAction> action = lcu::findOwnAction(*session, type);
  if (!action) co_return refused(kNoAction);
  co_return OpenAction{std::move(*client), *action};
}

asio::awaitable<Result<Json>> hover(const ClientAccess &access, std::int64_t championId,
                                    const char *type) {
  Result<OpenAction> open = co_await findOpenAction(access, type);
  if (!open) co_return fail(open.error());
  // The champion goes as given, and whether it is the player's turn is the client's call.
  Json body{{"championId", championId}};
  Result<Json> sent =
      co_await lcu::lcuSend(open->client, "PATCH", actionPath(open->action.id), std::move(body));
  if (!sent) co_return fail(sent.error());
  co_return Json(nullptr);
}

asio::awaitable<Result<Json>> lockIn(const ClientAccess &access, const char *type) {
  Result<OpenAction> open = co_await findOpenAction(access, type);
  if (!open) co_return fail(open.error());
  const lcu::LcuClient &client = open->client;
  const lcu::OwnAction action = open->action;
  if (action.championId == 0) co_return refused(kNothingHovered);
  if (!action.isInProgress) co_return refused(kNotYourTurn);

  const std::string path = actionPath(action.id);
  Json lockBody{{"championId", action.championId}, {"completed", true}};
  Result<Json> locked = co_await lcu::lcuSend(client, "PATCH", path, std::move(lockBody));
  if (!locked) co_return fail(locked.error());
  Result<bool> done = co_await waitActionDone(client, type, action.id, access.actionPollDelay);
  if (!done) co_return fail(done.error());
  if (*done) co_return Json(nullptr);

  // A client that leaves the action open after the PATCH wants the explicit completion.
  Json completeBody{{"championId", action.championId}, {"completed", true}, {"id", action.id}};
  Result<Json> completed =
      co_await lcu::lcuSend(client, "POST", path + "/complete", std::move(completeBody));
  if (!completed) co_return fail(completed.error());
  done = co_await waitActionDone(client, type, action.id, access.actionPollDelay);
  if (!done) co_return fail(done.error());
  if (!*done) co_return refused(kNotCompleted);
  co_return Json(nullptr);
}

Result<std::string> logged(const Result<Json> &outcome) {
  if (!outcome) return fail(outcome.error());
  return "()";
}

} // namespace

asio::awaitable<Result<void>> ensureChampSelect(const lcu::LcuClient &client) {
  Result<std::optional<std::string>> phase = co_await lcu::readGameflowPhase(client);
  if (!phase) co_return fail(phase.error());
  if (*phase != "ChampSelect") co_return refused(kNotInChampSelect);
  co_return Result<void>();
}

asio::awaitable<Result<bool>> waitActionDone(const lcu::LcuClient &client, std::string_view type,
                                             std::int64_t id, std::chrono::milliseconds delay) {
  for (int attempt = 0; attempt < kActionPolls; ++attempt) {
    co_await sleepFor(delay);
    Result<Json> session = co_await readSession(client);
    if (!session) co_return fail(session.error());
    std::optional<lcu::OwnAction> open = lcu::findOwnAction(*session, type);
    if (!open || open->id != id) co_return true;
  }
  co_return false;
}

asio::awaitable<Result<Json>> hoverChampion(ClientAccess access, std::int64_t championId,
                                            bool ban) {
  const char *type = actionType(ban);
  const std::string label =
      "hover champion " + std::to_string(championId) + " (" + std::string(type) + ")";
  Result<Json> outcome = co_await hover(access, championId, type);
  commandLog(label, logged(outcome));
  co_return outcome;
}

asio::awaitable<Result<Json>> lockInChampion(ClientAccess access, bool ban) {
  const char *type = actionType(ban);
  const std::string label = "lock in (" + std::string(type) + ")";
  Result<Json> outcome = co_await lockIn(access, type);
  commandLog(label, logged(outcome));
  co_return outcome;
}

} // namespace dravine::actions
