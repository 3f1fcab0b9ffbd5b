// A game of League of Legends as the Live Client Data API shows it at any moment: levels
// rising, items bought, kills counted from the events, until its GameEnd. Played by our fake
// game from tools/game-sim/game.json.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/json.h"

namespace dravine::test {

class GameReplay {
public:
  // The game as tools/game-sim/make-game.py writes it.
  explicit GameReplay(Json game);
  // The game built into our test support and the simulator.
  static GameReplay builtIn();

  // Game seconds from the start to the game's end.
  double length() const { return length_; }
  std::size_t localPlayer() const { return local_; }
  std::size_t playerCount() const { return players_.size(); }
  // Puts another champion, by the id the client uses, in a player's place. False for an id
  // the game does not know.
  bool setChampion(std::size_t player, std::int64_t championId);
  std::string championKey(std::size_t player) const;
  // The local player's side becomes CHAOS (team 200), the other side ORDER.
  void playOnChaos();
  // A practice tool game: the local player alone, or with the other side's player of the same
  // position as a bot named after its champion with " Bot", as the practice tool names them.
  void makePracticeTool(bool withBot);

  // The names as the game sends them since Riot IDs: the active player "Name#TAG", the players
  // of `allPlayers` "Name" with the Riot ID's two parts beside it; bots by their bot name.

  // The answer of "allgamedata" at a game time. `ended` adds the GameEnd event at that time.
  Json allGameData(double gameTime, bool ended) const;

private:
  struct Player {
    Json source;
    std::string alias;
    std::string name;
    std::string botName; // empty for a human
  };
  Json player(std::size_t index, double gameTime, const Json &events) const;
  Json activePlayer(double gameTime) const;
  std::int64_t levelAt(std::size_t index, double gameTime) const;
  double goldAt(double gameTime) const;

  Json game_;
  double length_ = 1;
  std::size_t local_ = 0;
  std::vector<Player> players_;
};

} // namespace dravine::test
