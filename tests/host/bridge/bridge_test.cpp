#include <gtest/gtest.h>

#include <thread>

#include "bridge/bridge.h"
#include "test_helpers.h"

namespace dravine {
namespace {

std::shared_ptr<Bridge> makeTestBridge(std::shared_ptr<StateEmitter> emitter) {
  return std::make_shared<Bridge>(std::move(emitter), std::vector<StoredMatch>{}, AccountSummary{});
}

TEST(BridgeState, InitialTextHasEveryMemberInOrder) {
  EXPECT_EQ(dumpJson(toJson(BridgeState{})),
            R"({"clientConnected":false,"clientLocale":null,"gameflowPhase":null,"queueId":null,)"
            R"("champSelect":null,"liveStatus":{"kind":"noGame"},"live":null,"lastError":null})");
}

TEST(BridgeState, FilledStateKeepsMemberOrderOfNestedRecords) {
  BridgeState s;
  s.clientConnected = true;
  s.queueId = 420;
  ChampSelect c;
  c.queueId = 420;
  c.isRankedSoloDuo = true;
  c.myTeam.push_back(TeamCell{"You", true, 2, 0, 64, std::nullopt, 4, std::nullopt});
  c.theirTeam.push_back(EnemyCell{7, 99});
  c.myBan = BanTurn{0, true};
  s.champSelect = c;
  s.liveStatus = LiveStatus{LiveStatusKind::Error, "boom"};
  LiveGame g;
  g.gameTime = 872.5;
  g.players.push_back(LivePlayer{true, "ORDER", "Ahri", "MIDDLE", 9, 1, 2, 3, 80, {1001}, false});
  s.live = g;
  Json j = toJson(s);
  EXPECT_EQ(
      dumpJson(j["champSelect"]),
      R"({"queueId":420,"isRankedSoloDuo":true,"timerPhase":null,"myTeam":[{"label":"You",)"
      R"("isLocalPlayer":true,"cellId":2,"championId":0,"championPickIntent":64,)"
      R"("assignedPosition":null,"spell1Id":4,"spell2Id":null}],"theirTeam":[{"cellId":7,)"
      R"("championId":99}],"myBans":[],"theirBans":[],"myBan":{"championId":0,"inProgress":true}})");
  EXPECT_EQ(dumpJson(j["liveStatus"]), R"({"kind":"error","detail":"boom"})");
  EXPECT_EQ(
      dumpJson(j["live"]),
      R"({"gameTime":872.5,"gameMode":"","mapNumber":0,"eventCount":0,"players":[{)"
      R"("isActivePlayer":true,"team":"ORDER","champion":"Ahri","position":"MIDDLE","level":9,)"
      R"("kills":1,"deaths":2,"assists":3,"creepScore":80,"itemIds":[1001],"isDead":false}],)"
      R"("activeGold":0})");
}

TEST(Bridge, OneChangeSendsExactlyOneEventEqualToTheSnapshot) {
  auto emitter = std::make_shared<test::RecordingEmitter>();
  auto bridge = makeTestBridge(emitter);
  bridge->updateState([](BridgeState &s) {
    s.clientConnected = true;
    s.gameflowPhase = "Lobby";
  });
  ASSERT_EQ(emitter->states.size(), 1u);
  EXPECT_EQ(dumpJson(toJson(emitter->states[0])), dumpJson(toJson(bridge->snapshotState())));
}

// An emitter that reads the state back while sending: it deadlocks if a lock is held.
class ReadingEmitter : public StateEmitter {
public:
  void emitState(const BridgeState &) override {
    if (auto b = bridge.lock()) seen.push_back(b->snapshotState());
  }
  void emitHistoryUpdated() override {}
  void emitAccountUpdated() override {}
  std::weak_ptr<Bridge> bridge;
  std::vector<BridgeState> seen;
};

TEST(Bridge, NoLockIsHeldWhileAnEventIsSent) {
  auto emitter = std::make_shared<ReadingEmitter>();
  auto bridge = makeTestBridge(emitter);
  emitter->bridge = bridge;
  bridge->setLastError("League Client", "refused");
  bridge->markDisconnected();
  ASSERT_EQ(emitter->seen.size(), 2u);
  EXPECT_EQ(emitter->seen[0].lastError, "League Client: refused");
}

TEST(Bridge, MarkDisconnectedKeepsLocaleErrorAndLiveStatus) {
  auto emitter = std::make_shared<test::RecordingEmitter>();
  auto bridge = makeTestBridge(emitter);
  bridge->updateState([](BridgeState &s) {
    s.clientConnected = true;
    s.clientLocale = "de_DE";
    s.gameflowPhase = "ChampSelect";
    s.queueId = 420;
    s.champSelect = ChampSelect{};
    s.liveStatus.kind = LiveStatusKind::Loading;
    s.lastError = "League Client: earlier";
  });
  bridge->markDisconnected();
  BridgeState s = bridge->snapshotState();
  EXPECT_FALSE(s.clientConnected);
  EXPECT_FALSE(s.gameflowPhase || s.queueId || s.champSelect);
  EXPECT_EQ(s.clientLocale, "de_DE");
  EXPECT_EQ(s.lastError, "League Client: earlier");
  EXPECT_EQ(s.liveStatus.kind, LiveStatusKind::Loading);
  EXPECT_EQ(emitter->states.size(), 2u);
}

TEST(Bridge, ConcurrentWritersEachSendOneCompleteEvent) {
  auto emitter = std::make_shared<test::RecordingEmitter>();
  auto bridge = makeTestBridge(emitter);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&, t] {
      for (int i = 0; i < 250; ++i)
        bridge->updateState([&](BridgeState &s) { s.queueId = t * 1000 + i; });
    });
  for (auto &w : writers)
    w.join();
  EXPECT_EQ(emitter->states.size(), 1000u);
}

// Records every event after giving the other writer a chance to run: a sender that lets
// events overtake each other shows it at once.
class YieldingEmitter : public test::RecordingEmitter {
public:
  void emitState(const BridgeState &state) override {
    std::this_thread::yield();
    RecordingEmitter::emitState(state);
  }
};

TEST(Bridge, ConcurrentWritersSendEventsInTheOrderOfTheChanges) {
  constexpr int kTrials = 300, kUpdates = 50;
  for (int trial = 0; trial < kTrials; ++trial) {
    auto emitter = std::make_shared<YieldingEmitter>();
    auto bridge = makeTestBridge(emitter);
    // Every change counts one up, so the events must count 1, 2, 3 … in the order sent.
    auto write = [&] {
      for (int i = 0; i < kUpdates; ++i)
        bridge->updateState([](BridgeState &s) { s.queueId = s.queueId.value_or(0) + 1; });
    };
    std::thread first(write), second(write);
    first.join();
    second.join();
    ASSERT_EQ(emitter->states.size(), 2u * kUpdates);
    for (std::size_t i = 0; i < emitter->states.size(); ++i)
      ASSERT_EQ(emitter->states[i].queueId, static_cast<std::int64_t>(i + 1)) << "trial " << trial;
    ASSERT_EQ(emitter->states.back(), bridge->snapshotState()) << "trial " << trial;
  }
}

} // namespace
} // namespace dravine
