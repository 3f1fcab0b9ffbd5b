#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/desktop.h"
#include "platform/platform.h"
#include "test_support.h"

namespace dravine::platform {
namespace {

TEST(InstanceLock, SecondLockOnTheSameFileIsRefused) {
  test::TempFolder folder;
  auto file = folder.path() / "instance.lock";
  EXPECT_EQ(lockInstanceFile(file), InstanceLock::Acquired);
  EXPECT_EQ(lockInstanceFile(file), InstanceLock::HeldByAnother);
  EXPECT_EQ(lockInstanceFile(folder.path() / "missing" / "instance.lock"),
            InstanceLock::Unavailable);
}

TEST(InstanceLock, APlantedLinkIsNotFollowed) {
  test::TempFolder folder;
  folder.write("victim", "");
  std::filesystem::create_symlink(folder.path() / "victim", folder.path() / "instance.lock");
  EXPECT_EQ(lockInstanceFile(folder.path() / "instance.lock"), InstanceLock::Unavailable);
}

TEST(SmallRegularFile, OnlyARegularFileWithinTheLimitIsRead) {
  test::TempFolder folder;
  folder.write("small", "abc");
  folder.write("limit", std::string(16, 'x'));
  folder.write("over", std::string(17, 'x'));
  ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder.path() / "small", folder.path() / "link");
  std::filesystem::create_symlink("/dev/zero", folder.path() / "zero");
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"small", "abc"},       {"limit", std::string(16, 'x')}, {"over", std::nullopt},
      {"fifo", std::nullopt}, // no writer: opening would wait for one
      {"link", std::nullopt}, {"zero", std::nullopt},          {"missing", std::nullopt},
  };
  for (const auto &[name, expected] : cases)
    EXPECT_EQ(readSmallRegularFile(folder.path() / name, 16), expected) << name;
  EXPECT_EQ(readSmallRegularFile(folder.path(), 16), std::nullopt);
  EXPECT_EQ(readSmallRegularFile("/dev/zero", 16), std::nullopt);
}

TEST(Desktop, TitlesAreCutAsAWindowsTitleBufferHoldsThem) {
  struct Case {
    std::string text;
    std::size_t units;
    std::string cut;
  } cases[] = {
      {"League of Legends (TM) Client", 255, "League of Legends (TM) Client"},
      {"abcdef", 3, "abc"},
      {"\xc3\xa9t\xc3\xa9", 2, "\xc3\xa9t"}, // é is one unit
      {"a\xf0\x9f\x8e\xae", 2, "a"},         // an emoji takes two: not split
      {"a\xf0\x9f\x8e\xae", 3, "a\xf0\x9f\x8e\xae"},
      {"\xe6\xb8\xb8\xe6\x88\x8f", 1, "\xe6\xb8\xb8"}, // three bytes, one unit
      {"", 255, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(firstUtf16Units(c.text, c.units), c.cut) << c.text << " " << c.units;
  EXPECT_EQ(firstUtf16Units(std::string(300, 'x'), 255).size(), 255u);
}

TEST(Desktop, WithoutADisplayNothingIsInFrontAndNoKeyIsHeld) {
  const char *display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  ::setenv("DISPLAY", ":4095", 1); // no such display
  Desktop desktop;
  EXPECT_EQ(desktop.foregroundTitle(), "");
  platform::HeldKeys keys = desktop.heldKeys();
  EXPECT_FALSE(keys.control || keys.shift || keys.v || keys.tab);
  if (display)
    ::setenv("DISPLAY", saved.c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

TEST(ProgramBaseName, SplitsAtBothSlashes) {
  EXPECT_EQ(programBaseName("C:\\Riot Games\\League of Legends\\LeagueClientUx.exe"),
            "LeagueClientUx.exe");
  EXPECT_EQ(programBaseName("/opt/riot/LeagueClientUx.exe"), "LeagueClientUx.exe");
  EXPECT_EQ(programBaseName("LeagueClientUx.exe"), "LeagueClientUx.exe");
}

} // namespace
} // namespace dravine::platform
