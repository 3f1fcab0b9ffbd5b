// What the League Client knows of the player's games and standing, on top of the fake client:
// whole games by id, the player's list of recent games (each with only the player's own
// participant, newest first), the ranked stats and the notification of the last LP change.
// Scripted answers of the fake client still come first.
#pragma once
#include <cstddef>
#include <memory>

#include "common/json.h"
#include "fake_league_client.h"

namespace dravine::test {

class FakeJournalModel {
public:
  explicit FakeJournalModel(FakeLeagueClient &client);

  // A finished game, whole; `player` is the index of the local player's participant.
  void addGame(Json wholeGame, std::size_t player);
  std::size_t games() const;
  // The `queues` of the ranked stats; until set, the stats answer 404.
  void setRankedQueues(Json queues);
  Json rankedQueues() const;
  // The last LP change; null: the client answers 404.
  void setLpChange(Json notification);

  struct State;

private:
  std::shared_ptr<State> state_;
};

} // namespace dravine::test
