// The journals' save path in a process of its own, for the crash test: reads the journals of a
// folder as the program does at start, then grows one of them ("history": games, "ranked": LP
// points; an empty one first gets SEED entries in one save) by one entry at a time and saves
// the whole journal after each, saying "saving N" before and "saved N" after every save, until
// it has added COUNT entries or is killed.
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

dravine::LpPoint point(std::int64_t n) {
  return dravine::LpPoint{
      1700000000000 + n * 1000, "RANKED_SOLO_5x5", "GOLD", "II", n % 100, n / 2, n / 2,
      n % 2 ? 18 : -16};
}

// Grows the journal from its stored entries, newest first, saving after each new one.
template <class Entry, class Make>
int grow(dravine::journal::JournalFile &file, std::vector<Entry> entries, long count, long seed,
         Make make) {
  for (long added = -1; added < count; ++added) {
    if (added < 0 && seed == 0) continue;
    for (long n = added < 0 ? seed : 1; n > 0; --n)
      entries.insert(entries.begin(), make(static_cast<std::int64_t>(entries.size()) + 1));
    const std::string size = std::to_string(entries.size());
    say("saving " + size);
    if (!dravine::journal::saveJournal(file, entries)) {
      say("failed " + size);
      return 1;
    }
    say("saved " + size);
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  const std::string kind = argc > 2 ? argv[2] : "";
  if ((argc != 4 && argc != 5) || (kind != "history" && kind != "ranked")) {
    say("usage: crash_saver FOLDER history|ranked COUNT [SEED]");
    return 2;
  }
  dravine::journal::Journals journals = dravine::journal::openJournals(argv[1]);
  const long count = std::atol(argv[3]);
  const bool empty = kind == "history" ? journals.matches.empty() : journals.lpHistory.empty();
  const long seed = argc == 5 && empty ? std::atol(argv[4]) : 0;
  if (kind == "history")
    return grow(*journals.matchFile, std::move(journals.matches), count, seed, game);
  return grow(*journals.lpFile, std::move(journals.lpHistory), count, seed, point);
}
