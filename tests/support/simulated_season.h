// The simulated player's season for the League Client simulator: the games before the
// simulator started, the ranked standing, and at each end of game a new game with both teams
// and the LP it won or lost. Made from a seed, so every run plays the same season.
#pragma once
#include <chrono>
#include <cstdint>
#include <random>

#include "common/json.h"
#include "fake_journal_model.h"

namespace dravine::test {

// The simulated player's puuid, as the simulator's summoner and its games name the player.
inline constexpr const char *kSimulatedPuuid = "5d1a0c3e-7b42-4f0e-9a61-51c0ffee0103";

class SimulatedSeason {
public:
  SimulatedSeason(FakeJournalModel &journal, std::uint32_t seed);

  // `count` games over the days before `now`: mostly ranked solo/duo, with flex games, ARAMs
  // and a remake among them; every third on team 200, every sixth a mirror match in the middle
  // lane.
  void playEarlierGames(int count, std::chrono::system_clock::time_point now);
  // Champion select as it ended: the champions of both teams and the player's own.
  void startGame(const Json &session);
  // The game started last ends now, as a ranked solo/duo game; the standing and the LP change
  // follow it.
  void finishGame(std::chrono::system_clock::time_point now);
  // The id the game being played gets in the match history, as the client's session names it.
  std::int64_t currentGameId() const { return nextGameId_; }

private:
  struct Standing {
    int tier = 0;     // index into the tiers, IRON first
    int division = 0; // 0 = IV … 3 = I
    std::int64_t lp = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
  };

  Json game(std::int64_t id, std::int64_t creation, std::int64_t queueId, const Json &lineup,
            bool won, bool remake, std::size_t player);
  std::int64_t applyResult(Standing &standing, bool won);
  void publishStanding();

  FakeJournalModel &journal_;
  std::mt19937 random_;
  std::int64_t nextGameId_ = 7100000001;
  Json lineup_; // the ten champions of the game in progress, ours first
  Standing solo_;
  Standing flex_;
};

} // namespace dravine::test
