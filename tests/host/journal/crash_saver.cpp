// The journal's save path in a process of its own, for the crash test: reads the match
// journal of a folder as the program does at start (an empty one first gets SEED games in one
// save), then adds one game at a time and saves the whole journal after each, saying
// "saving N" before and "saved N" after every save, until it has added GAMES or is killed.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "journal/games.h"
#include "journal/journal_file.h"

namespace {

void say(const std::string &line) {
  std::string text = line + "\n";
  [[maybe_unused]] auto written = ::write(STDOUT_FILENO, text.data(), text.size());
}

dravine::StoredMatch game(std::int64_t id) {
  dravine::StoredMatch m;
  m.gameId = id;
  m.gameCreation = 1700000000000 + id * 1000;
  m.gameDuration = 1500 + id % 600;
  m.queueId = 420;
  m.gameMode = "CLASSIC";
  m.championId = 1 + id % 170;
  m.spells = {4, 14};
  m.win = id % 2 == 0;
  m.kills = id % 13;
  m.items = {3157, 3020, 3089, 0, 0, 0, 3364};
  m.cs = 150 + id % 90;
  m.gold = 9000 + id % 5000;
  m.lane = "MIDDLE";
  m.role = "SOLO";
  m.opponent = dravine::LaneOpponent{61, 2, 3, 4, 170, 9500, 21000};
  m.opponentRule = dravine::journal::kSearchedRule;
  return m;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3 && argc != 4) {
    say("usage: crash_saver FOLDER GAMES [SEED]");
    return 2;
  }
  dravine::journal::Journals journals = dravine::journal::openJournals(argv[1]);
  std::vector<dravine::StoredMatch> matches = std::move(journals.matches);
  const long games = std::atol(argv[2]);
  const long seed = argc == 4 && matches.empty() ? std::atol(argv[3]) : 0;
  for (long added = -1; added < games; ++added) {
    if (added < 0 && seed == 0) continue;
    for (long n = added < 0 ? seed : 1; n > 0; --n)
      matches.insert(matches.begin(), game(static_cast<std::int64_t>(matches.size()) + 1));
    const std::string count = std::to_string(matches.size());
    say("saving " + count);
    if (!dravine::journal::saveJournal(*journals.matchFile, matches)) {
      say("failed " + count);
      return 1;
    }
    say("saved " + count);
  }
  return 0;
}
