#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "test_helpers.h"

namespace dravine {
namespace {

TEST(AtomicFile, WritesWholeAndReadsBack) {
  test::TempFolder folder;
  const auto target = folder.path() / "deeper" / "journal.json";
  ASSERT_TRUE(writeFileAtomically(target, "[1]"));
  ASSERT_TRUE(writeFileAtomically(target, "[1,2]"));
  EXPECT_EQ(readWholeFile(target).value(), "[1,2]");
  EXPECT_FALSE(std::filesystem::exists(temporarySibling(target)));
  EXPECT_EQ(temporarySibling(target).filename(), "journal.json.tmp");
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  test::TempFolder folder;
  // A folder in the target's place: the text is written, the rename fails.
  const auto target = folder.path() / "data-pack.json";
  std::filesystem::create_directories(target / "inside");
  Result<void> written = writeFileAtomically(target, "{}");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind, ErrorKind::File);
  EXPECT_EQ(written.error().text(), "Is a directory");
  EXPECT_FALSE(std::filesystem::exists(temporarySibling(target)));
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
}

TEST(AtomicFile, APlantedLinkIsNotWrittenThroughAndAStaleFileIsReplaced) {
  test::TempFolder folder;
  const auto target = folder.path() / "data-pack.json";
  const auto victim = folder.path() / "victim.txt";
  folder.write("victim.txt", "precious");
  std::filesystem::create_symlink(victim, temporarySibling(target));
  ASSERT_TRUE(writeFileAtomically(target, "{}"));
  EXPECT_EQ(readWholeFile(victim).value(), "precious");
  EXPECT_EQ(readWholeFile(target).value(), "{}");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporarySibling(target))));

  // A link left dangling, and a temporary file left by a crash, go the same way.
  std::filesystem::create_symlink(folder.path() / "nowhere", temporarySibling(target));
  ASSERT_TRUE(writeFileAtomically(target, "[1]"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "nowhere"));
  folder.write("data-pack.json.tmp", "half a pa");
  ASSERT_TRUE(writeFileAtomically(target, "[2]"));
  EXPECT_EQ(readWholeFile(target).value(), "[2]");
}

TEST(AtomicFile, ReadingWhatIsNoFileFails) {
  test::TempFolder folder;
  EXPECT_EQ(readWholeFile(folder.path() / "missing.json").error().text(),
            "No such file or directory");
  EXPECT_FALSE(readWholeFile(folder.path()));
}

} // namespace
} // namespace dravine
