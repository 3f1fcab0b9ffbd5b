#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "common/log.h"
#include "test_helpers.h"

namespace dravine {
namespace {

TEST(HostLog, LineHasTagClockAndText) {
  std::string line = logLine("bridge", std::chrono::system_clock::now(), "lcu: disconnected");
  ASSERT_EQ(line.size(), std::string("[bridge 12:34:56] lcu: disconnected\n").size());
  EXPECT_EQ(line.substr(0, 8), "[bridge ");
  EXPECT_EQ(line[10], ':');
  EXPECT_EQ(line[13], ':');
  EXPECT_EQ(line.substr(16), "] lcu: disconnected\n");
}

TEST(HostLog, EveryCallWritesItsOwnFormUnderTheSameClock) {
  test::LogCapture log;
  hostLog(LogArea::ChampSelect, "session closed");
  hostLog(LogArea::Dev, "first get_state after 80 ms");
  errorLog("League Client: connection refused");
  commandLog("import_runes(Ahri)", std::string("Imported"));
  commandLog("lock_in_champion", fail(ErrorKind::NoClient, {"no League Client"}));
  const std::regex clock(R"(\[(bridge|import) \d\d:\d\d:\d\d\] .*\n)");
  for (const std::string &line : log.rawLines())
    EXPECT_TRUE(std::regex_match(line, clock)) << line;
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "champ select: session closed",
                             "dev: first get_state after 80 ms",
                             "ERROR League Client: connection refused",
                             "import_runes(Ahri): Imported",
                             "lock_in_champion failed: no League Client",
                         }));
  EXPECT_EQ(log.rawLines()[3].substr(0, 8), "[import ");
}

TEST(HostLogDeathTest, AFatalLineReachesStandardErrorBeforeTheProcessEnds) {
  EXPECT_DEATH(fatalLog(LogArea::Tls, "the built-in root does not read"),
               R"(\[bridge .*\] fatal: tls: the built-in root does not read)");
}

} // namespace
} // namespace dravine
