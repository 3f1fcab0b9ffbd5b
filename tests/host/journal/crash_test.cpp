// Both journals survive the program being killed at any moment: a process that saves a growing
// journal is killed with SIGKILL at random times, 200 times per journal; after each kill the
// journal reads whole and holds every entry whose save had finished. A full disk during a save
// leaves the old journal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "bridge/match_history.h"
#include "journal/journal_file.h"
#include "test_helpers.h"

namespace dravine::journal {
namespace {

struct SaverRun {
  std::size_t saved = 0;         // the last count whose save finished
  bool killedDuringSave = false; // the last line said "saving"
};

// When to kill: during the saver's `save`-th save (counted from 1), `fraction` of a save's
// usual time after it began (past 1: after it ended).
struct KillPlan {
  int save = 1;
  double fraction = 0;
};

// Runs the saver, killed as planned or to its end, and reads what it said. `saveTime` is the
// time of the last save seen whole, kept across runs.
SaverRun runSaver(const std::filesystem::path &folder, const char *kind,
                  std::optional<KillPlan> plan, std::chrono::microseconds &saveTime,
                  const char *count = "1000000", const char *seed = "0") {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(JOURNAL_CRASH_SAVER, JOURNAL_CRASH_SAVER, folder.c_str(), kind, count, seed, nullptr);
    ::_exit(127);
  }
  ::close(out[1]);

  SaverRun run;
  int savesBegun = 0;
  bool killed = false;
  auto began = std::chrono::steady_clock::now();
  std::string pending;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::istringstream line(pending.substr(0, end));
      pending.erase(0, end + 1);
      std::string word, count;
      line >> word >> count;
      EXPECT_NE(word, "failed") << count;
      run.killedDuringSave = word == "saving";
      if (word == "saved") {
        run.saved = std::stoul(count);
        if (!killed)
          saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
              std::chrono::steady_clock::now() - began);
      }
      if (word != "saving") continue;
      began = std::chrono::steady_clock::now();
      if (plan && ++savesBegun == plan->save) {
        std::this_thread::sleep_for(saveTime * plan->fraction);
        ::kill(child, SIGKILL);
        killed = true;
      }
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return run;
}

// Each journal as the saver grows it: the entries' ids, newest first, as they read back.
struct Kind {
  const char *name;
  const char *file;
  std::size_t seed; // entries at the start: enough that each save takes its time
  std::function<std::vector<std::int64_t>(const std::filesystem::path &, JournalFileState &)> read;
};

template <class Entry, class Id>
auto reader(JournalContents<Entry> (*load)(const std::filesystem::path &), Id id) {
  return [load, id](const std::filesystem::path &file, JournalFileState &state) {
    JournalContents<Entry> journal = load(file);
    state = journal.state;
    std::vector<std::int64_t> ids;
    for (const Entry &entry : journal.entries)
      ids.push_back(id(entry));
    return ids;
  };
}

const Kind kKinds[] = {
    {"history", kMatchJournalName, 400,
     reader(&loadMatchJournal, [](const StoredMatch &m) { return m.gameId; })},
    {"ranked", kLpJournalName, 1000,
     reader(&loadLpJournal, [](const LpPoint &p) { return (p.time - 1700000000000) / 1000; })},
};

// Test names carry the journal's name, not the record's bytes.
void PrintTo(const Kind &kind, std::ostream *out) { *out << kind.name; }

class JournalCrash : public testing::TestWithParam<Kind> {};

TEST_P(JournalCrash, EveryFinishedSaveSurvivesAKillAtAnyMoment) {
  const Kind &kind = GetParam();
  test::TempFolder folder;
  const auto file = folder.path() / kind.file;
  std::mt19937 random(20260614);
  std::uniform_int_distribution<int> save(1, 3);
  std::uniform_real_distribution<double> fraction(0, 1.3);
  std::chrono::microseconds saveTime(50000);
  const std::string seed = std::to_string(kind.seed);
  ASSERT_EQ(runSaver(folder.path(), kind.name, std::nullopt, saveTime, "0", seed.c_str()).saved,
            kind.seed);

  std::size_t saves = 0, kills = 0, killedDuringSave = 0, onDisk = kind.seed;
  while (kills < 200) {
    SaverRun run =
        runSaver(folder.path(), kind.name, KillPlan{save(random), fraction(random)}, saveTime);
    ++kills;
    if (run.killedDuringSave) ++killedDuringSave;

    JournalFileState state{};
    const std::vector<std::int64_t> ids = kind.read(file, state);
    ASSERT_EQ(state, JournalFileState::Read) << "after kill " << kills;
    const std::size_t count = ids.size();
    // Every finished save is there; at most one more save finished than the saver could say.
    ASSERT_GE(count, std::max(onDisk, run.saved)) << "after kill " << kills;
    ASSERT_LE(count, std::max(onDisk, run.saved) + 1) << "after kill " << kills;
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_EQ(ids[i], static_cast<std::int64_t>(count - i)) << "after kill " << kills;
    saves += count - onDisk;
    onDisk = count;
  }
  EXPECT_GT(saves, 100u) << "the saver makes little progress";
  EXPECT_GT(killedDuringSave, 100u);
  std::cout << "[          ] " << kind.name << ": " << kills << " kills, " << killedDuringSave
            << " of them during a save, " << saves << " saves\n";
}

INSTANTIATE_TEST_SUITE_P(Journals, JournalCrash, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind> &info) {
                           return std::string(info.param.name);
                         });

// A file-size limit stands in for a full disk (mounting a small one needs rights a test may not
// have): the write fails as it would on a full disk. The save runs in a child process, so the
// limit ends with it.
TEST(JournalFullDisk, ASaveLeavesTheOldJournalAndSaysWhy) {
  test::TempFolder folder;
  const auto target = folder.path() / kLpJournalName;
  auto points = [](std::size_t count) {
    std::vector<LpPoint> out;
    for (std::size_t i = 0; i < count; ++i)
      out.push_back(LpPoint{1700000000000 + static_cast<std::int64_t>(i), "RANKED_SOLO_5x5", "GOLD",
                            "II", static_cast<std::int64_t>(i % 100), 10, 9, 18});
    return out;
  };
  JournalFile file(target, LogArea::Ranked, JournalFileState::Read);
  ASSERT_TRUE(saveJournal(file, points(20)));
  const JournalContents<LpPoint> before = loadLpJournal(target);
  ASSERT_EQ(before.entries.size(), 20u);

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t room = std::filesystem::file_size(target) + 512;
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Result<void> saved = saveJournal(file, points(2000));
    const std::string said = saved ? "saved" : saved.error().text();
    [[maybe_unused]] auto written = ::write(out[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));

  EXPECT_NE(said.find("File too large"), std::string::npos) << said;
  const JournalContents<LpPoint> after = loadLpJournal(target);
  EXPECT_EQ(after.state, JournalFileState::Read);
  EXPECT_EQ(after.entries, before.entries);
  // Nothing of the failed save is left beside the journal.
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{std::string(kLpJournalName)});
}

} // namespace
} // namespace dravine::journal
