/*
 * Runs a FakeLeagueClient without credentials as the game's server and answers one path from a
 * Shared block. The request handler holds its own reference to that block, so the standing answer,
 * the hook and the request count carry over when close destroys the server and open builds a new
 * one. shared_->lock guards the answers, serverLock_ the server pointer.
 */
#include "fake_game.h"

#include <utility>

namespace dravine::test {

FakeAnswer loadingAnswer() {
  return FakeAnswer::json(Json{{"errorCode", "RESOURCE_NOT_FOUND"},
                               {"httpStatus", 404},
                               {"implementationDetails", Json::object()},
                               {"message", "No game data yet"}},
                          404);
}

FakeGame::FakeGame(std::uint16_t port) : port_(port), shared_(std::make_shared<Shared>()) {
  shared_->standing = loadingAnswer();
  listen();
}

FakeGame::~FakeGame() { close(); }

void FakeGame::listen() {
  FakeLeagueClient::Options options;
  options.port = port_;
  options.requireAuthorization = false; // the game asks for no credentials
  auto server = std::make_unique<FakeLeagueClient>(options);
  // Port 0 is replaced by the port really bound, so a later open asks for that same one.
  port_ = server->port();
  server->handle([shared = shared_](const RecordedRequest &request) -> std::optional<FakeAnswer> {
    if (request.method != "GET" || request.target != kAllGameDataPath) return std::nullopt;
    std::function<void(const FakeAnswer &)> hook;
    FakeAnswer answer;
    {
      std::lock_guard guard(shared->lock);
      ++shared->requests;
      // Copied so that it runs after the lock is released; a hook may then call serve or serveOnce
      // without a deadlock.
      hook = shared->hook;
      answer = shared->once ? *std::exchange(shared->once, std::nullopt) : shared->standing;
    }
    if (hook) hook(answer);
    return answer;
  });
  server_ = std::move(server);
}

void FakeGame::serve(FakeAnswer answer) {
  std::lock_guard guard(shared_->lock);
  shared_->standing = std::move(answer);
}

void FakeGame::serveGameData(const Json &allGameData) { serve(FakeAnswer::json(allGameData)); }

void FakeGame::serveLoading() { serve(loadingAnswer()); }

void FakeGame::serveOnce(FakeAnswer answer) {
  std::lock_guard guard(shared_->lock);
  shared_->once = std::move(answer);
}

void FakeGame::close() {
  // Moved out under the lock but destroyed outside it: the destructor joins the server's thread,
  // where a hook may be waiting for serverLock_ in isOpen.
  std::unique_ptr<FakeLeagueClient> server;
  {
    std::lock_guard guard(serverLock_);
    server = std::move(server_);
  }
  server.reset(); // stops listening and joins its thread
}

void FakeGame::open() {
  std::lock_guard guard(serverLock_);
  if (!server_) listen();
}

bool FakeGame::isOpen() const {
  std::lock_guard guard(serverLock_);
  return server_ != nullptr;
}

void FakeGame::onRequest(std::function<void(const FakeAnswer &)> hook) {
  std::lock_guard guard(shared_->lock);
  shared_->hook = std::move(hook);
}

std::size_t FakeGame::requests() const {
  std::lock_guard guard(shared_->lock);
  return shared_->requests;
}

} // namespace dravine::test
