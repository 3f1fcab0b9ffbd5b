// One whole game from the client: the teams the page is sent, the positions found in each
// team and the lane opponent the history stores with the player's game.
#include <algorithm>

#include "fuzz_support.h"
#include "journal/games.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  auto answer = parseJson(fuzz::asText(data, size));
  if (!answer) return 0;
  auto game = journal::readWholeGame(*answer);
  if (!game) return 0;

  std::size_t players = 0;
  for (std::size_t t = 0; t < game->teams.size(); ++t) {
    const journal::GameTeam &team = game->teams[t];
    FUZZ_CHECK(t == 0 || game->teams[t - 1].teamId < team.teamId);
    FUZZ_CHECK(!team.players.empty());
    players += team.players.size();
    // No position is given twice within a team.
    auto positions = journal::assignTeamPositions(team.players);
    FUZZ_CHECK(positions.size() == team.players.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
      for (std::size_t j = i + 1; positions[i] && j < positions.size(); ++j)
        FUZZ_CHECK(positions[i] != positions[j]);
  }
  FUZZ_CHECK(players == answer->at("participants").size());

  Json page = toJson(*game);
  auto again = parseJson(dumpJson(page));
  FUZZ_CHECK(again && *again == page);

  // The opponent is a player of another team than the player's, and is stored with the game.
  std::size_t searched = 0;
  for (const journal::GameTeam &team : game->teams) {
    for (const journal::GamePlayer &player : team.players) {
      if (++searched > 12) break;
      auto opponent = journal::findLaneOpponent(*game, player.championId);
      if (!opponent) continue;
      auto own = std::find_if(game->teams.begin(), game->teams.end(), [&](const auto &t) {
        return std::any_of(t.players.begin(), t.players.end(),
                           [&](const auto &p) { return p.championId == player.championId; });
      });
      bool inOtherTeam = false;
      for (const journal::GameTeam &other : game->teams)
        for (const journal::GamePlayer &p : other.players)
          inOtherTeam |= other.teamId != own->teamId && p.championId == opponent->championId &&
                         p.kills == opponent->kills && p.cs == opponent->cs &&
                         p.damageToChampions == opponent->damageToChampions;
      FUZZ_CHECK(inOtherTeam);
      StoredMatch match;
      match.gameId = game->gameId;
      match.championId = player.championId;
      match.opponent = opponent;
      match.opponentRule = journal::kSearchedRule;
      auto read = storedMatchFromJson(parseJson(dumpJson(toJson(match))).value());
      FUZZ_CHECK(read && *read == match);
    }
  }

  // Told apart by participant number, the player is the first participant of that number, and
  // the opponent plays on another team than theirs.
  searched = 0;
  for (const journal::GameTeam &team : game->teams) {
    for (const journal::GamePlayer &player : team.players) {
      if (++searched > 12 || player.participantId == 0) continue;
      auto opponent =
          journal::findLaneOpponent(*game, player.championId, {"", player.participantId});
      if (!opponent) continue;
      const journal::GameTeam *own = nullptr;
      for (const journal::GameTeam &t : game->teams)
        for (const journal::GamePlayer &p : t.players)
          if (!own && p.participantId == player.participantId) {
            FUZZ_CHECK(p.championId == player.championId);
            own = &t;
          }
      bool inOtherTeam = false;
      for (const journal::GameTeam &other : game->teams)
        for (const journal::GamePlayer &p : other.players)
          inOtherTeam |= &other != own && p.championId == opponent->championId &&
                         p.kills == opponent->kills &&
                         p.damageToChampions == opponent->damageToChampions;
      FUZZ_CHECK(inOtherTeam);
    }
  }
  return 0;
}
