// One `import_runes` against the fake client: discovery (a process list that holds the fake
// client), the phase, the pages and the inventory read, our earlier page deleted, the new one
// created and the spells set: six requests, each on a TLS connection of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <boost/asio/thread_pool.hpp>

#include "actions/commands.h"
#include "common/log.h"
#include "fake_client_model.h"
#include "fake_league_client.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine {
namespace {

void BM_ImportRunes(benchmark::State &state) {
  test::FakeLeagueClient fake;
  test::FakeClientModel model(fake);
  fake.answerJson("/lol-gameflow/v1/gameflow-phase", "ChampSelect");
  model.setSession(Json{{"localPlayerCellId", 2},
                        {"myTeam", {{{"cellId", 2}, {"spell1Id", 4}, {"spell2Id", 12}}}},
                        {"actions", Json::array()}});
  const Json perks = {8112, 8139, 8138, 8135, 8345, 8347, 5008, 5008, 5002};
  model.setPages(
      Json::array({Json{{"id", 101}, {"name", "Mid"}, {"isDeletable", true}},
                   Json{{"id", 102}, {"name", "Dravine: Ahri"}, {"isDeletable", true}}}));
  model.setOwnedPageCount(2);

  actions::ClientAccess access;
  access.environment.discovery.listProcesses = [&fake] {
    return std::optional(std::vector<platform::ProcessInfo>{
        test::clientProcess({"--app-port=" + std::to_string(fake.port()),
                             "--remoting-auth-token=" + fake.password()})});
  };
  access.environment.discovery.fixedLockfile = "/nonexistent/dravine/lockfile";
  access.environment.trustedRoots = {std::string(test::testRootPem())};

  // Each import logs a line: keep the write, lose the text.
  int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  setLogSinkForTests([devNull](std::string_view line) {
    [[maybe_unused]] auto n = ::write(devNull, line.data(), line.size());
  });
  const import::RunePageInput page{"Dravine: Ahri", 8100, 8300,
                                   perks.get<std::vector<std::int64_t>>()};
  std::string failure;
  for (auto _ : state) {
    Result<Json> answer =
        test::runSync(actions::importRunes(access, page, import::SpellPair{4, 14}, false));
    if (!answer) {
      failure = answer.error().text();
      state.SkipWithError(failure.c_str());
      break;
    }
  }
  state.counters["requests"] = benchmark::Counter(static_cast<double>(fake.requests().size()),
                                                  benchmark::Counter::kAvgIterations);
  setLogSinkForTests({});
  ::close(devNull);
}
BENCHMARK(BM_ImportRunes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace dravine
