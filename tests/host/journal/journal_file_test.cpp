#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "journal/journal_file.h"
#include "test_helpers.h"

namespace dravine::journal {
namespace {

// 2026-06-14 21:30:05 UTC
const std::chrono::system_clock::time_point kWhen{std::chrono::seconds(1781472605)};
Clock fixedClock() {
  return [] { return kWhen; };
}

std::string contents(const std::filesystem::path &file) { return readWholeFile(file).value(); }

TEST(JournalFile, AsideNamesCarryTheTimeAndACounter) {
  const std::filesystem::path target = "/data/Dravine/match-history.json";
  EXPECT_EQ(asideName(target, kWhen),
            "/data/Dravine/match-history.unreadable-20260614-213005Z.json");
  EXPECT_EQ(asideName(target, kWhen, 3),
            "/data/Dravine/match-history.unreadable-20260614-213005Z-3.json");
}

TEST(JournalFile, AnUnreadableJournalIsKeptAsideBeforeTheFirstSave) {
  test::TempFolder folder;
  test::LogCapture log;
  folder.write("match-history.json", "[{\"gameId\":1,");
  folder.write("lp-history.json", "[]");
  Journals journals = openJournals(folder.path(), fixedClock());
  EXPECT_TRUE(journals.matches.empty());
  // Reading changed nothing.
  EXPECT_EQ(contents(folder.path() / "match-history.json"), "[{\"gameId\":1,");

  ASSERT_TRUE(journals.matchFile->save("[]"));
  ASSERT_TRUE(journals.lpFile->save("[1]"));
  const auto aside = folder.path() / "match-history.unreadable-20260614-213005Z.json";
  EXPECT_EQ(contents(aside), "[{\"gameId\":1,");
  EXPECT_EQ(contents(folder.path() / "match-history.json"), "[]");
  EXPECT_EQ(contents(folder.path() / "lp-history.json"), "[1]");
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"history: match-history.json did not read; kept as "
                                      "match-history.unreadable-20260614-213005Z.json"}));

  // Once kept, later saves simply replace the file.
  ASSERT_TRUE(journals.matchFile->save("[2]"));
  EXPECT_EQ(contents(folder.path() / "match-history.json"), "[2]");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST(JournalFile, NeitherAnEarlierKeptFileNorAnUnkeptJournalIsOverwritten) {
  test::TempFolder folder;
  test::LogCapture log;
  const auto target = folder.path() / "lp-history.json";
  folder.write("lp-history.json", "not json");
  folder.write("lp-history.unreadable-20260614-213005Z.json", "earlier");
  JournalFile file(target, LogArea::Ranked, JournalFileState::Unreadable, fixedClock());
  ASSERT_TRUE(file.save("[]"));
  EXPECT_EQ(contents(folder.path() / "lp-history.unreadable-20260614-213005Z.json"), "earlier");
  EXPECT_EQ(contents(folder.path() / "lp-history.unreadable-20260614-213005Z-2.json"), "not json");

  // Every name taken: the save fails and the journal stays as it was, to be kept next time.
  folder.write("lp-history.json", "still not json");
  JournalFile blocked(target, LogArea::Ranked, JournalFileState::Unreadable, fixedClock());
  for (int attempt = 1; attempt <= 100; ++attempt)
    folder.write(asideName(target, kWhen, attempt).filename().string(), "taken");
  Result<void> saved = blocked.save("[]");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text(),
            "the unreadable lp-history.json could not be kept aside: every name is taken");
  EXPECT_EQ(contents(target), "still not json");
  std::filesystem::remove(asideName(target, kWhen, 100));
  ASSERT_TRUE(blocked.save("[]"));
  EXPECT_EQ(contents(asideName(target, kWhen, 100)), "still not json");
  EXPECT_EQ(contents(target), "[]");
}

TEST(JournalFile, OnlyAnUnreadableJournalIsMoved) {
  for (JournalFileState state : {JournalFileState::Missing, JournalFileState::Read}) {
    test::TempFolder folder;
    folder.write("match-history.json", "[]");
    JournalFile file(folder.path() / "match-history.json", LogArea::History, state, fixedClock());
    ASSERT_TRUE(file.save("[1]"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  }
  // Gone by the time of the save: nothing to keep, the save goes ahead.
  test::TempFolder folder;
  JournalFile file(folder.path() / "match-history.json", LogArea::History,
                   JournalFileState::Unreadable, fixedClock());
  ASSERT_TRUE(file.save("[1]"));
  EXPECT_EQ(contents(folder.path() / "match-history.json"), "[1]");
}

TEST(JournalFile, StatesAsRead) {
  struct Case {
    const char *name;
    std::optional<std::string> text;
    JournalFileState state;
  } cases[] = {
      {"no file", std::nullopt, JournalFileState::Missing},
      {"empty list", "[]", JournalFileState::Read},
      {"empty file", "", JournalFileState::Unreadable},
      {"cut short", "[", JournalFileState::Unreadable},
      {"a bad element", "[1]", JournalFileState::Unreadable},
  };
  for (const Case &c : cases) {
    test::TempFolder folder;
    if (c.text) folder.write("lp-history.json", *c.text);
    EXPECT_EQ(loadLpJournal(folder.path() / "lp-history.json").state, c.state) << c.name;
  }
  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "match-history.json");
  EXPECT_EQ(loadMatchJournal(folder.path() / "match-history.json").state,
            JournalFileState::Unreadable);
}

} // namespace
} // namespace dravine::journal
