// A journal of 10,000 games: the merge of the client's last 20 (2 new) under the list's lock,
// the save (text made, written, synced and renamed, off the UI and event loop threads), the
// read at start, and the text `get_match_history` answers on the UI thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bridge/match_history.h"
#include "journal/games.h"
#include "journal/journal_file.h"

namespace dravine {
namespace {

constexpr std::int64_t kGames = 10000;

StoredMatch game(std::int64_t id) {
  StoredMatch m;
  m.gameId = 7000000000 + id;
  m.gameCreation = 1700000000000 + id * 2400000;
  m.gameDuration = 1500 + id % 900;
  m.queueId = id % 9 == 0 ? 450 : 420;
  m.gameMode = id % 9 == 0 ? "ARAM" : "CLASSIC";
  m.championId = 1 + id % 170;
  m.spells = {4, 14};
  m.win = id % 2 == 0;
  m.kills = id % 13;
  m.deaths = id % 7;
  m.assists = id % 17;
  m.items = {6655, 3020, 3089, 3157, 4645, 1056, 3340};
  m.keystone = 8112;
  m.subStyle = 8200;
  m.cs = 150 + id % 90;
  m.gold = 9000 + id % 5000;
  m.damageToChampions = 18000 + id % 9000;
  m.visionScore = 20 + id % 15;
  m.champLevel = 16;
  m.lane = "MIDDLE";
  m.role = "SOLO";
  if (m.gameMode == "CLASSIC") m.opponent = LaneOpponent{61, 2, 3, 4, 170, 9500, 21000};
  m.opponentRule = journal::kSearchedRule;
  return m;
}

std::vector<StoredMatch> journalOf(std::int64_t games) {
  std::vector<StoredMatch> matches;
  for (std::int64_t id = games; id >= 1; --id)
    matches.push_back(game(id));
  return matches;
}

// The client's last 20: two new games and 18 stored ones, not yet searched in its view.
std::vector<StoredMatch> lastTwenty() {
  std::vector<StoredMatch> listed;
  for (std::int64_t id = kGames + 2; id > kGames - 18; --id) {
    StoredMatch m = game(id);
    m.opponent.reset();
    m.opponentRule = 0;
    listed.push_back(m);
  }
  return listed;
}

std::filesystem::path benchFolder() {
  std::random_device rd;
  auto folder = std::filesystem::temp_directory_path() / ("dravine-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(folder);
  return folder;
}

void BM_MergeTenThousandGames(benchmark::State &state) {
  const std::vector<StoredMatch> stored = journalOf(kGames);
  const std::vector<StoredMatch> listed = lastTwenty();
  for (auto _ : state) {
    journal::Merged merged = journal::mergeListedGames(stored, listed);
    benchmark::DoNotOptimize(merged);
  }
}
BENCHMARK(BM_MergeTenThousandGames)->Unit(benchmark::kMillisecond);

void BM_SaveTenThousandGames(benchmark::State &state) {
  const std::vector<StoredMatch> matches = journalOf(kGames);
  const auto folder = benchFolder();
  journal::JournalFile file(folder / "match-history.json", "history",
                            journal::JournalFileState::Read);
  for (auto _ : state)
    if (!journal::saveJournal(file, matches)) state.SkipWithError("the save failed");
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(folder / "match-history.json"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveTenThousandGames)->Unit(benchmark::kMillisecond);

void BM_ReadTenThousandGamesAtStart(benchmark::State &state) {
  const auto folder = benchFolder();
  journal::JournalFile file(folder / "match-history.json", "history",
                            journal::JournalFileState::Read);
  if (!journal::saveJournal(file, journalOf(kGames))) state.SkipWithError("the save failed");
  for (auto _ : state) {
    auto read = journal::loadMatchJournal(folder / "match-history.json");
    if (read.entries.size() != kGames) state.SkipWithError("the journal did not read");
    benchmark::DoNotOptimize(read);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadTenThousandGamesAtStart)->Unit(benchmark::kMillisecond);

// `get_match_history` on the UI thread: the copy under the lock and its JSON text.
void BM_MatchHistoryAnswerOfTenThousandGames(benchmark::State &state) {
  const std::vector<StoredMatch> matches = journalOf(kGames);
  for (auto _ : state) {
    std::vector<StoredMatch> copy = matches;
    std::string text = dumpJson(toJson(copy));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_MatchHistoryAnswerOfTenThousandGames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dravine
