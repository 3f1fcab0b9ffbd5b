// Our fake game: the Live Client Data API on 127.0.0.1 over real HTTPS with the test root.
// It can stop listening and listen again on the same port, as the game's process comes and
// goes. Every method is thread-safe.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "common/json.h"
#include "fake_league_client.h"

namespace dravine::test {

inline constexpr const char *kAllGameDataPath = "/liveclientdata/allgamedata";

class FakeGame {
public:
  // Listens at once; port 0 takes any free port.
  explicit FakeGame(std::uint16_t port = 0);
  ~FakeGame();
  FakeGame(const FakeGame &) = delete;
  FakeGame &operator=(const FakeGame &) = delete;

  std::uint16_t port() const { return port_; }

  // What every request of the game data gets from now on.
  void serve(FakeAnswer answer);
  void serveGameData(const Json &allGameData);
  // The loading screen: the port answers, without game data.
  void serveLoading();
  // One request only gets this, then the standing answer again.
  void serveOnce(FakeAnswer answer);

  // Stops listening and drops every connection, as when the game's process ends.
  void close();
  // Listens again on the same port.
  void open();
  bool isOpen() const;

  // Requests of the game data answered so far, over every time the port was open.
  std::size_t requests() const;
  // Called on the server's thread with each answer to a request of the game data.
  void onRequest(std::function<void(const FakeAnswer &)> hook);

private:
  struct Shared {
    std::mutex lock;
    FakeAnswer standing;
    std::optional<FakeAnswer> once;
    std::size_t requests = 0;
    std::function<void(const FakeAnswer &)> hook;
  };
  void listen();

  std::uint16_t port_ = 0;
  std::shared_ptr<Shared> shared_;
  mutable std::mutex serverLock_;
  std::unique_ptr<FakeLeagueClient> server_;
};

// What the game answers while its loading screen shows: no game data yet.
FakeAnswer loadingAnswer();

} // namespace dravine::test
