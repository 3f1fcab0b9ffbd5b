// The platform layer's parts that are the same on every system.
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/platform.h"

namespace dravine::platform {
namespace {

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

TEST(ProgramBaseName, SplitsAtBothSlashes) {
  EXPECT_EQ(programBaseName("C:\\Riot Games\\League of Legends\\LeagueClientUx.exe"),
            "LeagueClientUx.exe");
  EXPECT_EQ(programBaseName("/opt/riot/LeagueClientUx.exe"), "LeagueClientUx.exe");
  EXPECT_EQ(programBaseName("LeagueClientUx.exe"), "LeagueClientUx.exe");
}

} // namespace
} // namespace dravine::platform
