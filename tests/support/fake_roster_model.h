// What the League Client knows of the ten players of a game once it has left champion select:
// the game-flow session's two teams, and per player the ranked stats, the masteries and the
// recent games. Every player is made up from the seat's index: one has no ranked games, one's
// requests all fail, one plays the champion for the first time, one is on a winning streak,
// one was autofilled. Scripted answers of the fake client still come first.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/json.h"
#include "fake_league_client.h"

namespace dravine::test {

class FakeRosterModel {
public:
  // `selfRanked` gives the local player's ranked-stats `queues`, so that the loading screen
  // agrees with the home view.
  FakeRosterModel(FakeLeagueClient &client, std::function<Json()> selfRanked = {});

  // The game starts with the champions of a champion-select session; `self` is the local
  // player's PUUID and Riot ID ("Name#TAG").
  void startGame(const Json &champSelectSession, const std::string &selfPuuid,
                 const std::string &selfRiotId);
  // The game-flow session follows the phase ("EndOfGame", "Lobby", …).
  void setPhase(const std::string &phase);

  // Seat indexes of the made-up players with something to show, for tests.
  static constexpr int kUnranked = 6;   // no ranked games this season
  static constexpr int kFailing = 7;    // every request of theirs answers 500
  static constexpr int kFirstTime = 3;  // never played their champion
  static constexpr int kStreak = 8;     // five wins in a row
  static constexpr int kAutofilled = 4; // the client says they were autofilled

  struct State;

private:
  FakeLeagueClient &client_;
  std::shared_ptr<State> state_;
};

} // namespace dravine::test
