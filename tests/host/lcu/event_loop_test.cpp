#include <gtest/gtest.h>

#include <atomic>

#include "common/runtime.h"
#include "fake_league_client.h"
#include "lcu/event_loop.h"
#include "lcu/events.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::lcu {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;

TEST(ParseEventMessage, OnlyWellFormedEventsCount) {
  auto event = parseEventMessage(
      R"([8, "E", {"uri": "/u", "eventType": "Update", "data": {"a": 1}}, "more"])");
  ASSERT_TRUE(event);
  EXPECT_EQ(*event, (LcuEvent{"E", "/u", "Update", Json{{"a", 1}}}));

  // A payload that is no object, or members of the wrong type, read as empty.
  EXPECT_EQ(parseEventMessage(R"([8, "E", 5])"), (LcuEvent{"E", "", "", nullptr}));
  EXPECT_EQ(parseEventMessage(R"([8, "E", {"uri": 1, "eventType": null}])"),
            (LcuEvent{"E", "", "", nullptr}));
  EXPECT_EQ(parseEventMessage(R"([8, "E", {"data": "Lobby"}])"), (LcuEvent{"E", "", "", "Lobby"}));

  for (const char *text :
       {R"([8, "E"])", R"([8.0, "E", {}])", R"(["8", "E", {}])", R"([5, "E", {}])", R"([8, 5, {}])",
        R"({"0": 8})", "not json", "", R"([8, "E", {})"})
    EXPECT_FALSE(parseEventMessage(text)) << text;
}

// A session event whose data nests `depth` arrays: 2 bytes a level.
std::string deeplyNestedEvent(std::size_t depth) {
  return std::string("[8,\"") + kSessionEvent + "\",{\"data\":" + std::string(depth, '[') +
         std::string(depth, ']') + "}]";
}

TEST(ParseEventMessage, DataNestedPast512LevelsIsMalformed) {
  EXPECT_TRUE(parseEventMessage(deeplyNestedEvent(500)));
  EXPECT_FALSE(parseEventMessage(deeplyNestedEvent(513)));
  EXPECT_FALSE(parseEventMessage(deeplyNestedEvent(50000))); // 100 KB
}

Json session(std::int64_t local, std::vector<std::int64_t> champions) {
  Json team = Json::array();
  for (std::size_t i = 0; i < champions.size(); ++i)
    team.push_back(Json{{"cellId", i}, {"championId", champions[i]}});
  return Json{{"localPlayerCellId", local},
              {"myTeam", team},
              {"theirTeam", Json::array()},
              {"timer", {{"phase", "BAN_PICK"}}}};
}

// The event loop against the fake client, with a 100 ms retry delay.
class EventLoopTest : public ::testing::Test {
protected:
  explicit EventLoopTest(test::FakeLeagueClient::Options options = {}) : fake(std::move(options)) {}
  void SetUp() override {
    fake.answerJson("/lol-gameflow/v1/gameflow-phase", "Lobby");
    fake.answerJson("/riotclient/region-locale", Json{{"locale", "en_US"}, {"region", "NA"}});
    fake.answerJson("/lol-gameflow/v1/session", Json{{"gameData", {{"queue", {{"id", 420}}}}}});
    fake.answerJson("/lol-champ-select/v1/session", session(2, {0, 0, 64, 0, 0}));
  }
  void TearDown() override {
    runtime.stop();
    // A scan still running reads this fixture's members.
    EXPECT_TRUE(discoveryScans->waitUntilIdle(test::kTestTimeout));
  }

  void start() {
    EventLoopSetup setup;
    setup.bridge = bridge;
    setup.environment.discovery.listProcesses = [this] {
      int scan = ++scans;
      std::vector<platform::ProcessInfo> list;
      if (clientRunning && (!onlyFirstScan || scan == 1))
        list.push_back(test::clientProcess(
            {"--app-port=" + std::to_string(fake.port()),
             "--remoting-auth-token=" + (scan <= staleScans ? stalePassword : fake.password())}));
      return std::optional(list);
    };
    setup.environment.discovery.fixedLockfile = folder.path() / "lockfile";
    setup.environment.trustedRoots = {std::string(test::testRootPem())};
    setup.environment.scans = discoveryScans;
    setup.retryDelay = 100ms;
    setup.pingInterval = pingInterval;
    setup.silenceLimit = silenceLimit;
    setup.syncMatchHistory = [this](const LcuClient &) -> boost::asio::awaitable<void> {
      record("history");
      co_return;
    };
    setup.syncRankedStanding = [this](const LcuClient &) -> boost::asio::awaitable<void> {
      record("ranked");
      co_return;
    };
    startEventLoop(runtime.executor(), std::move(setup));
  }

  void record(const std::string &what) {
    std::lock_guard guard(lock);
    syncs.push_back(what);
  }
  std::vector<std::string> syncsSoFar() {
    std::lock_guard guard(lock);
    return syncs;
  }
  BridgeState state() const { return bridge->snapshotState(); }
  bool until(const std::function<bool(const BridgeState &)> &condition) {
    return test::eventually([&] { return condition(state()); });
  }
  void connectAndListen() {
    start();
    ASSERT_TRUE(log.waitFor("lcu: listening for events"));
    ASSERT_TRUE(fake.waitForSubscribers(kSessionEvent, 1, test::kTestTimeout));
  }
  void pushPhase(const Json &data) {
    fake.push(kGameflowPhaseEvent, "/lol-gameflow/v1/gameflow-phase", "Update", data);
  }
  void pushSession(const std::string &type, const Json &data) {
    fake.push(kSessionEvent, "/lol-champ-select/v1/session", type, data);
  }
  std::string portText() const { return std::to_string(fake.port()); }
  std::size_t stateCount() {
    std::lock_guard guard(emitter->mutex);
    return emitter->states.size();
  }
  // Breaks the event stream and waits for the loop's next connection.
  void reconnect() {
    std::size_t accepted = fake.acceptedWebSockets();
    fake.breakWebSockets();
    ASSERT_TRUE(test::eventually([&] { return fake.acceptedWebSockets() == accepted + 1; }));
  }

  std::chrono::milliseconds pingInterval = EventLoopSetup{}.pingInterval;
  std::chrono::milliseconds silenceLimit = EventLoopSetup{}.silenceLimit;
  std::atomic<bool> clientRunning{true};
  std::atomic<bool> onlyFirstScan{false};
  int staleScans = 0; // scans that still see an old password
  std::string stalePassword;
  std::atomic<int> scans{0};
  std::shared_ptr<DiscoveryScans> discoveryScans = std::make_shared<DiscoveryScans>();

  test::LogCapture log;
  test::TempFolder folder;
  test::FakeLeagueClient fake;
  std::shared_ptr<test::RecordingEmitter> emitter = std::make_shared<test::RecordingEmitter>();
  std::shared_ptr<Bridge> bridge =
      std::make_shared<Bridge>(emitter, std::vector<StoredMatch>{}, AccountSummary{});
  std::mutex lock;
  std::vector<std::string> syncs;
  Runtime runtime; // last: stopped first
};

TEST_F(EventLoopTest, WithoutAClientItKeepsSearchingSilently) {
  clientRunning = false;
  start();
  ASSERT_TRUE(test::eventually([&] { return scans >= 4; }));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(emitter->states.empty());
  EXPECT_FALSE(state().clientConnected);
}

TEST_F(EventLoopTest, ConnectingReadsTheClientAndSubscribes) {
  connectAndListen();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"lcu: client found on port " + portText(),
                                                   "lcu: phase Some(\"Lobby\"), queue None",
                                                   "lcu: listening for events"}));
  BridgeState s = state();
  EXPECT_TRUE(s.clientConnected);
  EXPECT_EQ(s.clientLocale, "en_US");
  EXPECT_EQ(s.gameflowPhase, "Lobby");
  EXPECT_EQ(s.queueId, std::nullopt);
  EXPECT_EQ(s.lastError, std::nullopt);
  // Once for the connection, once more for the phase "Lobby".
  EXPECT_EQ(syncsSoFar(), (std::vector<std::string>{"history", "ranked", "history", "ranked"}));
  ASSERT_TRUE(fake.waitForSubscribers(kGameflowPhaseEvent, 1, test::kTestTimeout));
  // The standard handshake plus the password, nothing else; then the two subscriptions.
  auto handshakes = fake.handshakeHeaders();
  ASSERT_EQ(handshakes.size(), 1u);
  std::sort(handshakes[0].begin(), handshakes[0].end());
  EXPECT_EQ(handshakes[0],
            (std::vector<std::string>{"Authorization", "Connection", "Host", "Sec-WebSocket-Key",
                                      "Sec-WebSocket-Version", "Upgrade"}));
  EXPECT_EQ(fake.receivedTexts(),
            (std::vector<std::string>{R"([5, "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])",
                                      R"([5, "OnJsonApiEvent_lol-champ-select_v1_session"])"}));
}

TEST_F(EventLoopTest, EventsDriveThePhaseQueueAndChampionSelect) {
  connectAndListen();

  pushPhase("ChampSelect");
  ASSERT_TRUE(until([](const BridgeState &s) { return s.champSelect.has_value(); }));
  BridgeState s = state();
  EXPECT_EQ(s.gameflowPhase, "ChampSelect");
  EXPECT_EQ(s.queueId, 420);
  EXPECT_EQ(s.champSelect->queueId, 420);
  EXPECT_TRUE(s.champSelect->isRankedSoloDuo);
  ASSERT_EQ(s.champSelect->myTeam.size(), 5u);
  EXPECT_EQ(s.champSelect->myTeam[2].label, "You");
  EXPECT_TRUE(log.waitFor("lcu: phase Some(\"ChampSelect\"), queue Some(420)"));
  EXPECT_TRUE(log.waitFor(
      "champ select: phase Some(\"BAN_PICK\"), my picks [0, 0, 64, 0, 0], enemy picks []"));

  pushSession("Update", session(0, {157}));
  ASSERT_TRUE(until(
      [](const BridgeState &s) { return s.champSelect && s.champSelect->myTeam.size() == 1; }));
  EXPECT_EQ(state().champSelect->myTeam[0].championId, 157);

  pushSession("Delete", nullptr);
  ASSERT_TRUE(until([](const BridgeState &s) { return !s.champSelect; }));
  EXPECT_TRUE(log.waitFor("champ select: session closed"));
  pushSession("", Json::array()); // any other event type replaces the session, whatever it holds
  ASSERT_TRUE(
      until([](const BridgeState &s) { return s.champSelect && s.champSelect->myTeam.empty(); }));

  fake.answerJson("/lol-gameflow/v1/session", Json{{"gameData", {{"queue", {{"id", 440}}}}}});
  pushPhase("InProgress");
  ASSERT_TRUE(until([](const BridgeState &s) { return s.gameflowPhase == "InProgress"; }));
  s = state();
  EXPECT_EQ(s.queueId, 440);
  EXPECT_FALSE(s.champSelect);

  pushPhase(Json{{"phase", "Lobby"}}); // not a string: no phase
  ASSERT_TRUE(until([](const BridgeState &s) { return !s.gameflowPhase; }));
  EXPECT_EQ(state().queueId, std::nullopt);
  EXPECT_TRUE(log.waitFor("lcu: phase None, queue None"));

  // A message without payload changes nothing; the next event shows it was passed over.
  std::size_t before = stateCount();
  fake.pushText(kGameflowPhaseEvent, R"([8, "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])");
  std::size_t syncsBefore = syncsSoFar().size();
  pushPhase("EndOfGame");
  ASSERT_TRUE(until([](const BridgeState &s) { return s.gameflowPhase == "EndOfGame"; }));
  ASSERT_TRUE(test::eventually([&] { return syncsSoFar().size() == syncsBefore + 2; }));
  EXPECT_EQ(stateCount(), before + 1);
}

TEST_F(EventLoopTest, DeeplyNestedEventsAreIgnoredAndTheConnectionStays) {
  connectAndListen();
  std::size_t before = stateCount();
  for (std::size_t depth : {50000, 200000}) // 100 KB and 400 KB
    fake.pushText(kSessionEvent, deeplyNestedEvent(depth));
  pushPhase("EndOfGame");
  ASSERT_TRUE(until([](const BridgeState &s) { return s.gameflowPhase == "EndOfGame"; }));
  EXPECT_EQ(stateCount(), before + 1); // the phase alone: both sessions were passed over
  EXPECT_TRUE(state().clientConnected);
  EXPECT_EQ(fake.acceptedWebSockets(), 1u);
  EXPECT_EQ(state().lastError, std::nullopt);
}

TEST_F(EventLoopTest, ClosingTheClientDisconnectsAndKeepsLocaleAndLastError) {
  fake.answer("GET", "/lol-champ-select/v1/session", FakeAnswer{500, ""});
  fake.answerJson("/lol-gameflow/v1/gameflow-phase", "ChampSelect");
  connectAndListen();
  const std::string error =
      "Champion select: /lol-champ-select/v1/session: HTTP 500 Internal Server Error";
  EXPECT_TRUE(log.waitFor("ERROR " + error));
  EXPECT_EQ(state().lastError, error);

  clientRunning = false;
  fake.stop();
  ASSERT_TRUE(until([](const BridgeState &s) { return !s.clientConnected; }));
  EXPECT_TRUE(log.waitFor("lcu: disconnected"));
  BridgeState s = state();
  EXPECT_EQ(s.clientLocale, "en_US");
  EXPECT_EQ(s.lastError, error);
  EXPECT_EQ(s.gameflowPhase, std::nullopt);
  EXPECT_EQ(s.queueId, std::nullopt);
  EXPECT_FALSE(s.champSelect);
  // The search resumes, silently.
  int scansAfter = scans;
  ASSERT_TRUE(test::eventually([&] { return scans >= scansAfter + 3; }));
  auto lines = log.lines();
  EXPECT_EQ(lines.back(), "lcu: disconnected");
}

TEST_F(EventLoopTest, AWebSocketFailureWhileTheClientRunsIsShownAndTheLoopReconnects) {
  connectAndListen();
  fake.breakWebSockets();
  ASSERT_TRUE(until([](const BridgeState &s) { return !s.clientConnected; }));
  const std::string prefix = "League Client: LCU websocket: read message: ";
  ASSERT_TRUE(state().lastError);
  EXPECT_EQ(state().lastError->rfind(prefix, 0), 0u) << *state().lastError;
  // The error, then the disconnection, then a new connection after the retry delay.
  ASSERT_TRUE(test::eventually([&] { return fake.acceptedWebSockets() == 2; }));
  ASSERT_TRUE(until([](const BridgeState &s) { return s.clientConnected && !s.lastError; }));
  auto lines = log.lines();
  auto at = [&](const std::string &text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  auto error = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
    return l.rfind("ERROR " + prefix, 0) == 0;
  });
  ASSERT_NE(error, lines.end());
  EXPECT_LT(error - lines.begin(), at("lcu: disconnected"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "lcu: client found on port " + portText()), 2);
}

TEST_F(EventLoopTest, AFailingFirstPhaseReadIsAnErrorOnlyWhileTheClientStillRuns) {
  fake.answer("GET", "/lol-gameflow/v1/gameflow-phase", FakeAnswer{500, ""});
  const std::string error = "/lol-gameflow/v1/gameflow-phase: HTTP 500 Internal Server Error";

  // Gone by the second look: only a log line.
  onlyFirstScan = true;
  start();
  ASSERT_TRUE(log.waitFor("lcu: client closed (" + error + ")"));
  ASSERT_TRUE(log.waitFor("lcu: disconnected"));
  ASSERT_TRUE(until([](const BridgeState &s) { return !s.clientConnected; }));
  EXPECT_EQ(state().lastError, std::nullopt);

  // Still there: the error is shown.
  onlyFirstScan = false;
  ASSERT_TRUE(
      until([&](const BridgeState &s) { return s.lastError == "League Client: " + error; }));
  EXPECT_TRUE(log.waitFor("ERROR League Client: " + error));
}

TEST_F(EventLoopTest, LocaleIsNullWhenAbsentAndKeptWhenItsReadFails) {
  fake.answerJson("/riotclient/region-locale", Json{{"region", "NA"}});
  connectAndListen();
  EXPECT_EQ(state().clientLocale, std::nullopt);

  // Next connection: the locale arrives. The one after: its read fails and the locale stays.
  fake.answerJson("/riotclient/region-locale", Json{{"locale", "tr_TR"}});
  reconnect();
  EXPECT_EQ(state().clientLocale, "tr_TR");
  fake.answer("GET", "/riotclient/region-locale", FakeAnswer{500, ""});
  reconnect();
  EXPECT_TRUE(log.waitFor(
      "lcu: client language: /riotclient/region-locale: HTTP 500 Internal Server Error"));
  EXPECT_EQ(state().clientLocale, "tr_TR");
}

TEST_F(EventLoopTest, ThePasswordAppearsInNoLogLineAndNoErrorText) {
  // First a stale password (the client refuses it), then the right one, a failure, a reconnect
  // and the end of the client.
  const std::string stale = "Stale-Secret-4f1d";
  stalePassword = stale;
  staleScans = 2;
  connectAndListen();
  reconnect();
  clientRunning = false;
  fake.stop();
  ASSERT_TRUE(until([](const BridgeState &s) { return !s.clientConnected; }));

  std::vector<std::string> texts = log.lines();
  {
    std::lock_guard guard(emitter->mutex);
    for (const BridgeState &s : emitter->states)
      if (s.lastError) texts.push_back(*s.lastError);
  }
  ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string &t) {
    return t.find("HTTP 401 Unauthorized") != std::string::npos;
  }));
  ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string &t) {
    return t.find("LCU websocket") != std::string::npos;
  }));
  for (const std::string &secret : {stale, fake.password(), authorizationValue(stale).substr(6),
                                    authorizationValue(fake.password()).substr(6)}) {
    for (const std::string &text : texts)
      EXPECT_EQ(text.find(secret), std::string::npos) << text;
  }
}

TEST_F(EventLoopTest, AnExceptionIsLoggedItsConnectionEndsAndTheLoopStartsOver) {
  std::atomic<bool> thrown{false};
  emitter->onEmit = [&](const BridgeState &s) {
    if (s.champSelect && !thrown.exchange(true)) throw std::runtime_error("the emitter broke");
  };
  connectAndListen();
  pushPhase("ChampSelect");
  ASSERT_TRUE(log.waitFor("lcu: event loop failed (the emitter broke), starting over"));
  // The failed connection's socket is closed and a new one takes its place.
  ASSERT_TRUE(test::eventually([&] { return fake.acceptedWebSockets() == 2; }));
  ASSERT_TRUE(test::eventually([&] { return fake.openWebSockets() == 1; }));
  ASSERT_TRUE(until([](const BridgeState &s) { return s.clientConnected; }));
  EXPECT_TRUE(log.waitFor("lcu: disconnected"));
}

TEST_F(EventLoopTest, TheProductPingsEvery10SecondsAndGivesUpAfter30) {
  EXPECT_EQ(EventLoopSetup{}.pingInterval, 10s);
  EXPECT_EQ(EventLoopSetup{}.silenceLimit, 30s);
}

TEST_F(EventLoopTest, AClientThatAnswersPingsStaysConnected) {
  pingInterval = 200ms;
  silenceLimit = 1000ms;
  connectAndListen();
  // Five silence limits without a single event: only the pongs keep the connection.
  std::this_thread::sleep_for(5 * silenceLimit);
  EXPECT_EQ(fake.acceptedWebSockets(), 1u);
  EXPECT_EQ(fake.openWebSockets(), 1u);
  EXPECT_TRUE(state().clientConnected);
  EXPECT_EQ(state().lastError, std::nullopt);
}

test::FakeLeagueClient::Options hungClient() {
  test::FakeLeagueClient::Options options;
  options.answerPings = false;
  return options;
}

class HungClientTest : public EventLoopTest {
protected:
  HungClientTest() : EventLoopTest(hungClient()) {}
};

TEST_F(HungClientTest, AClientThatStopsAnsweringIsDroppedAndFoundAgain) {
  pingInterval = 200ms;
  silenceLimit = 1000ms;
  connectAndListen();
  const std::string error = "League Client: LCU websocket: read message: nothing received for 1 s";
  ASSERT_TRUE(log.waitFor("ERROR " + error));
  ASSERT_TRUE(log.waitFor("lcu: disconnected"));
  ASSERT_TRUE(test::eventually([&] { return fake.acceptedWebSockets() >= 2; }));
  // The dropped socket was really closed: the fake, which never closes one itself, saw its end.
  EXPECT_TRUE(test::eventually([&] { return fake.openWebSockets() < fake.acceptedWebSockets(); }));
}

} // namespace
} // namespace dravine::lcu
