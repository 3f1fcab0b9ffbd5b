// The simulator's built-in ranked game against the host's own event loop: without a command
// nothing is ever changed in the client, and at the local player's turns the client waits for
// the player's hover and lock in from Dravine.
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "client_fixture.h"
#include "common/runtime.h"
#include "journal/sync.h"
#include "lcu/event_loop.h"
#include "lcu/events.h"
#include "lcu/session.h"
#include "scenario_player.h"
#include "test_helpers.h"

namespace dravine::actions {
namespace {

using namespace std::chrono_literals;
using test::errorText;

Json builtInScenario() {
  std::ifstream in(std::string(DRAVINE_SOURCE_DIR) + "/tools/lcu-sim/scenarios/ranked-game.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

class SimulatedChampSelectTest : public test::ClientCommandsTest {
protected:
  void TearDown() override {
    stopping = true;
    if (player.joinable()) player.join();
    runtime.stop();
  }

  void startEventLoop() {
    lcu::EventLoopSetup setup;
    setup.bridge = bridge;
    setup.environment = access().environment;
    setup.retryDelay = 100ms;
    journal::Journals journals = journal::openJournals(folder.path());
    journal::SyncSetup sync{bridge, journals.matchFile, journals.lpFile};
    setup.syncMatchHistory = [sync](const lcu::LcuClient &client) {
      return journal::syncMatchHistory(sync, client);
    };
    setup.syncRankedStanding = [sync](const lcu::LcuClient &client) {
      return journal::syncRankedStanding(sync, client);
    };
    lcu::startEventLoop(runtime.executor(), std::move(setup));
  }

  void play(double speed) {
    fake.forget("GET", test::kPhasePath);
    player = std::thread([this, speed] {
      test::ScenarioPlayer scenario(
          fake, model, speed,
          [this](const std::string &text) {
            std::lock_guard guard(lock);
            said.push_back(text);
          },
          stopping);
      scenario.setUpClient(builtInScenario());
      finished = scenario.play(builtInScenario());
    });
  }

  bool saidLine(const std::string &text) {
    return test::eventually([&] {
      std::lock_guard guard(lock);
      return std::find(said.begin(), said.end(), text) != said.end();
    });
  }
  bool ownTurn(const char *type) {
    return test::eventually([&] {
      auto open = lcu::findOwnAction(model.session(), type);
      return open && open->isInProgress;
    });
  }
  std::optional<ChampSelect> champSelect() { return bridge->snapshotState().champSelect; }

  test::TempFolder folder;
  Runtime runtime{2, 1};
  std::shared_ptr<test::RecordingEmitter> emitter = std::make_shared<test::RecordingEmitter>();
  std::shared_ptr<Bridge> bridge =
      std::make_shared<Bridge>(emitter, std::vector<StoredMatch>{}, AccountSummary{});
  std::atomic<bool> stopping{false};
  std::atomic<bool> finished{false};
  std::thread player;
  std::mutex lock;
  std::vector<std::string> said;
};

TEST_F(SimulatedChampSelectTest, AWholeChampionSelectWithoutCommandsChangesNothing) {
  startEventLoop();
  play(20);
  ASSERT_TRUE(saidLine("back in the lobby"));
  player.join();
  ASSERT_TRUE(finished);
  ASSERT_TRUE(test::eventually([&] { return bridge->snapshotState().gameflowPhase == "Lobby"; }));

  // The host followed the whole champion select and the game's end ...
  bool sawLockedPick = false;
  bool sawEnd = false;
  {
    std::lock_guard guard(emitter->mutex);
    for (const BridgeState &state : emitter->states) {
      if (state.champSelect && state.champSelect->myTeam.size() == 5 &&
          state.champSelect->myTeam[2].championId == 103)
        sawLockedPick = true;
      sawEnd = sawEnd || state.gameflowPhase == "EndOfGame";
    }
  }
  EXPECT_TRUE(sawLockedPick);
  EXPECT_TRUE(sawEnd);
  EXPECT_TRUE(saidLine("time is up: the ban was locked in for the player"));
  EXPECT_TRUE(saidLine("time is up: the pick was locked in for the player"));
  // ... and only ever read.
  std::size_t reads = 0;
  for (const test::RecordedRequest &request : fake.requests()) {
    EXPECT_EQ(request.method, "GET") << request.target;
    reads += request.method == "GET";
  }
  EXPECT_GT(reads, 0u);
}

TEST_F(SimulatedChampSelectTest, ThePlayersTurnsTakeHoverAndLockInFromDravine) {
  startEventLoop();
  play(10);

  ASSERT_TRUE(ownTurn("ban"));
  Result<Json> hovered = test::runSync(hoverChampion(access(), 55, true));
  ASSERT_TRUE(hovered) << errorText(hovered);
  // The client pushes the changed session; the bridge follows it.
  ASSERT_TRUE(test::eventually([&] {
    auto c = champSelect();
    return c && c->myBan && c->myBan->championId == 55 && c->myBan->inProgress;
  }));
  Result<Json> banned = test::runSync(lockInChampion(access(), true));
  ASSERT_TRUE(banned) << errorText(banned);
  EXPECT_TRUE(saidLine("the player locked in the ban"));
  ASSERT_TRUE(test::eventually([&] {
    auto c = champSelect();
    return c && !c->myBan && std::count(c->myBans.begin(), c->myBans.end(), 55) == 1;
  }));

  ASSERT_TRUE(ownTurn("pick"));
  ASSERT_TRUE(test::runSync(hoverChampion(access(), 99, false)));
  ASSERT_TRUE(test::runSync(lockInChampion(access(), false)));
  EXPECT_TRUE(saidLine("the player locked in the pick"));

  // The scenario's later sessions keep the player's choices.
  ASSERT_TRUE(saidLine("finalization"));
  ASSERT_TRUE(test::eventually([&] {
    auto c = champSelect();
    return c && c->timerPhase == "FINALIZATION";
  }));
  auto c = champSelect();
  EXPECT_EQ(c->myTeam[2].championId, 99);
  EXPECT_EQ(std::count(c->myBans.begin(), c->myBans.end(), 55), 1);
}

} // namespace
} // namespace dravine::actions
