// Plays a simulator scenario on the fake client: phases, sessions and their end, one step
// after the other. At the local player's turns the scenario waits for the player to act (from
// Dravine) and, as the client's timer does, acts for them when the time is up.
#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "common/json.h"
#include "fake_client_model.h"
#include "fake_league_client.h"

namespace dravine::test {

class ScenarioPlayer {
public:
  using Say = std::function<void(const std::string &)>;

  // `speed` divides every wait and every turn's time; `stopping` ends a play early.
  ScenarioPlayer(FakeLeagueClient &client, FakeClientModel &model, double speed, Say say,
                 const std::atomic<bool> &stopping);

  // The client's data that outlives one game: the summoner, rune pages and item sets.
  void setUpClient(const Json &scenario);
  // Runs with each step before the step takes effect (its session still the current one).
  void beforeStep(std::function<void(const Json &step)> hook) { beforeStep_ = std::move(hook); }
  // The answers the scenario starts from, then every step. False when stopped on the way.
  bool play(const Json &scenario);

private:
  bool pause(double milliseconds);
  bool awaitTurn(const Json &step);
  void applyStep(const Json &step);

  FakeLeagueClient &client_;
  FakeClientModel &model_;
  double speed_;
  Say say_;
  const std::atomic<bool> &stopping_;
  std::function<void(const Json &step)> beforeStep_;
};

} // namespace dravine::test
