#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/desktop.h"
#include "platform/platform.h"
#include "test_helpers.h"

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

} // namespace
} // namespace dravine::platform
