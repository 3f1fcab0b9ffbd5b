#include "lcu/event_loop.h"

#include <boost/asio/strand.hpp>

#include "common/json_read.h"
#include "common/log.h"
#include "common/runtime.h"
#include "lcu/events.h"
#include "lcu/requests.h"
#include "lcu/session.h"
#include "net/websocket.h"

namespace dravine::lcu {

namespace asio = boost::asio;

namespace {

// Events read ahead while one is being handled.
constexpr std::size_t kQueueCapacity = 1024;
constexpr const char *kSubscriptions[] = {kGameflowPhaseEvent, kSessionEvent};

std::string optionText(const std::optional<std::string> &text) {
  return text ? "Some(" + dumpJson(Json(*text)) + ")" : "None";
}

bool isJournalMoment(const std::optional<std::string> &phase) {
  return phase && (*phase == "None" || *phase == "Lobby" || *phase == "EndOfGame");
}

asio::awaitable<void> syncJournal(const EventLoopSetup &setup, const LcuClient &client) {
  if (setup.syncMatchHistory) co_await setup.syncMatchHistory(client);
  if (setup.syncRankedStanding) co_await setup.syncRankedStanding(client);
}

// A client that still runs makes the failure an error worth showing; a gone one, a log line.
asio::awaitable<void> failurePath(const EventLoopSetup &setup, const Error &error) {
  // GCC 12 miscompiles co_await inside a condition: await first, then test.
  std::optional<LcuCredentials> found = co_await discoverInBackground(setup.environment);
  if (found)
    setup.bridge->setLastError("League Client", error.text());
  else
    hostLog(LogArea::Lcu, "client closed (" + error.text() + ")");
}

asio::awaitable<void> handleEvent(const EventLoopSetup &setup, const LcuClient &client,
                                  const LcuEvent &event) {
  if (event.name == kGameflowPhaseEvent) {
    std::optional<std::string> phase;
    if (event.data.is_string()) phase = event.data.get<std::string>();
    co_await handlePhase(setup, client, std::move(phase));
  } else if (event.name == kSessionEvent) {
    if (event.eventType == "Delete") {
      hostLog(LogArea::ChampSelect, "session closed");
      setup.bridge->updateState([](BridgeState &s) { s.champSelect.reset(); });
    } else {
      applySession(*setup.bridge, event.data);
    }
  }
}

// The client's event stream, connected and subscribed. The socket and its reader end when the
// returned object goes, whichever way the connection ends.
asio::awaitable<Result<std::unique_ptr<net::WebSocket>>>
openEventStream(const EventLoopSetup &setup, const LcuCredentials &credentials) {
  net::WebSocketOptions options;
  options.tls = net::TlsSettings{net::TlsMode::Local, setup.environment.trustedRoots};
  options.connectTimeout = std::chrono::seconds(1);
  options.handshakeTimeout = std::chrono::seconds(kRequestTimeoutSeconds);
  options.headers.emplace_back("Authorization", authorizationValue(credentials.password));
  options.queueCapacity = kQueueCapacity;
  options.pingInterval = setup.pingInterval;
  options.silenceLimit = setup.silenceLimit;
  auto socket = co_await net::WebSocket::connect(
      "wss://127.0.0.1:" + std::to_string(credentials.port) + "/", std::move(options));
  if (!socket) co_return fail(std::move(socket.error()).within("LCU websocket"));
  for (const char *name : kSubscriptions) {
    Result<void> sent = co_await (*socket)->sendText(subscribeMessage(name));
    if (!sent) co_return fail(std::move(sent.error()).within("LCU websocket"));
  }
  co_return std::move(*socket);
}

// Events one at a time in arrival order until the stream ends: nothing for a clean end, else
// the failure. However this ends, an exception included, the socket and its reader end too.
asio::awaitable<Result<void>> followEvents(const EventLoopSetup &setup, const LcuClient &client,
                                           const LcuCredentials &credentials) {
  auto socket = co_await openEventStream(setup, credentials);
  if (!socket) co_return fail(std::move(socket.error()));
  net::MessageChannel &messages = (*socket)->startReading();
  for (;;) {
    auto [ec, message] = co_await messages.async_receive(kNothrowAwaitable);
    if (ec) co_return Result<void>(); // only when the runtime is torn down
    switch (message.kind) {
    case net::WebSocketMessage::Kind::Text:
      if (auto event = parseEventMessage(message.data)) co_await handleEvent(setup, client, *event);
      break;
    case net::WebSocketMessage::Kind::Binary:
      break;
    case net::WebSocketMessage::Kind::End:
      co_return Result<void>();
    case net::WebSocketMessage::Kind::Failure:
      co_return fail(std::move(*message.error).within("LCU websocket"));
    }
  }
}

// One connection, from the client found to its loss, up to the wait before the next search.
asio::awaitable<void> followClient(const EventLoopSetup &setup, const LcuCredentials &credentials) {
  Bridge &bridge = *setup.bridge;
  hostLog(LogArea::Lcu, "client found on port " + std::to_string(credentials.port));
  LcuClient client = makeClient(credentials, setup.environment.trustedRoots);
  bridge.updateState([](BridgeState &s) { s.clientConnected = true; });

  auto phase = co_await readGameflowPhase(client);
  if (!phase) {
    co_await failurePath(setup, phase.error());
    bridge.markDisconnected();
    co_return;
  }
  bridge.updateState([](BridgeState &s) { s.lastError.reset(); });

  Result<Json> locale = co_await lcuGet(client, "/riotclient/region-locale");
  if (!locale && locale.error().kind != ErrorKind::NotFound) {
    hostLog(LogArea::Lcu, "client language: " + locale.error().text());
  } else {
    std::optional<std::string> text;
    if (locale) text = json_read::textAt(*locale, "locale");
    bridge.updateState([&](BridgeState &s) { s.clientLocale = text; });
  }

  co_await syncJournal(setup, client);
  co_await handlePhase(setup, client, phase.value());

  hostLog(LogArea::Lcu, "listening for events");
  Result<void> ended = co_await followEvents(setup, client, credentials);
  if (!ended) co_await failurePath(setup, ended.error());
  bridge.markDisconnected();
}

} // namespace

asio::awaitable<void> handlePhase(const EventLoopSetup &setup, const LcuClient &client,
                                  std::optional<std::string> phase) {
  std::optional<std::int64_t> queueId;
  if (phase == "InProgress" || phase == "ChampSelect") {
    Result<Json> session = co_await lcuGet(client, "/lol-gameflow/v1/session");
    if (session) {
      if (const Json *id = json_read::at(*session, "/gameData/queue/id"))
        queueId = json_read::integer(*id);
    }
  }
  hostLog(LogArea::Lcu,
          "phase " + optionText(phase) + ", queue " +
              (queueId ? "Some(" + std::to_string(*queueId) + ")" : std::string("None")));
  setup.bridge->updateState([&](BridgeState &s) {
    s.gameflowPhase = phase;
    s.queueId = queueId;
    if (phase != "ChampSelect") s.champSelect.reset();
  });

  if (isJournalMoment(phase)) {
    co_await syncJournal(setup, client);
  } else if (phase == "ChampSelect") {
    Result<Json> session = co_await lcuGet(client, "/lol-champ-select/v1/session");
    if (session)
      applySession(*setup.bridge, *session);
    else if (session.error().kind != ErrorKind::NotFound)
      setup.bridge->setLastError("Champion select", session.error().text());
  }
}

asio::awaitable<void> runEventLoop(EventLoopSetup setup) {
  for (;;) {
    auto credentials = co_await discoverInBackground(setup.environment);
    if (!credentials) {
      if (setup.bridge->snapshotState().clientConnected) setup.bridge->markDisconnected();
    } else {
      // A defect must not end the task: it is logged, and the loop starts over as after a lost
      // client. The connection's socket and reader went with followClient's frame.
      try {
        co_await followClient(setup, *credentials);
      } catch (...) {
        hostLog(LogArea::Lcu,
                "event loop failed (" + caughtException().text() + "), starting over");
        if (setup.bridge->snapshotState().clientConnected) setup.bridge->markDisconnected();
      }
    }
    co_await sleepFor(setup.retryDelay);
  }
}

void startEventLoop(asio::any_io_executor executor, EventLoopSetup setup) {
  startTask(asio::make_strand(executor), LogArea::Lcu, "event loop",
            runEventLoop(std::move(setup)));
}

} // namespace dravine::lcu
