#include "live/poller.h"

#include <boost/asio/strand.hpp>
#include <limits>
#include <utility>

#include "common/log.h"
#include "common/runtime.h"
#include "live/game_data.h"
#include "net/probe.h"
#include "tls/trust.h"

namespace dravine::live {

namespace asio = boost::asio;

PollerSetup productPollerSetup(std::shared_ptr<Bridge> bridge) {
  PollerSetup setup;
  setup.bridge = std::move(bridge);
  setup.trustedRoots = tls::productTrustedRoots();
  return setup;
}

LivePoller::LivePoller(PollerSetup setup)
    : setup_(std::move(setup)),
      http_(tls::makeLocalHttpClient(setup_.requestTimeout, setup_.trustedRoots)),
      url_("https://" + setup_.address + ":" + std::to_string(setup_.port) +
           "/liveclientdata/allgamedata") {}

asio::awaitable<void> LivePoller::round() {
  // GCC 12 miscompiles co_await inside a condition: await first, then test.
  const bool open =
      co_await net::acceptsConnections(setup_.address, setup_.port, setup_.probeTimeout);
  if (!open) {
    portClosed();
    co_return;
  }
  // Named, not a braced temporary: GCC 12 destroys such a temporary twice across co_await.
  net::HttpRequest request;
  request.url = url_;
  Result<net::HttpResponse> response = co_await http_.request(std::move(request));
  if (!response) {
    if (response.error().kind == ErrorKind::Timeout)
      applyStatus({LiveStatusKind::Loading});
    else
      requestFailed(response.error().text());
    co_return;
  }
  if (response->status < 200 || response->status > 299) {
    applyStatus({LiveStatusKind::Loading});
    co_return;
  }
  Result<Json> body = parseJson(response->body);
  if (!body) {
    requestFailed("invalid JSON: " + body.error().text());
    co_return;
  }
  if (!body->is_object() || !body->contains("gameData")) {
    applyStatus({LiveStatusKind::Loading}); // the loading screen: no game data yet
    co_return;
  }
  gameData(*body);
}

void LivePoller::gameData(const Json &data) {
  transientCount_ = 0;
  const std::uint32_t closed = std::exchange(closedCount_, 0);
  if (closed != 0) hostLog(LogArea::Live, "game data available");

  const BridgeState current = setup_.bridge->snapshotState();
  if (current.clientConnected && current.gameflowPhase && isNonGamePhase(*current.gameflowPhase)) {
    if (current.liveStatus.kind != LiveStatusKind::Detached)
      hostLog(LogArea::Live,
              "detached (client phase " + *current.gameflowPhase + "), frozen game data hidden");
    setup_.bridge->updateState([](BridgeState &s) {
      s.liveStatus = {LiveStatusKind::Detached};
      s.live.reset();
    });
    return;
  }
  LiveStatus status{hasGameEnded(data) ? LiveStatusKind::Ended : LiveStatusKind::InGame};
  LiveGame game = reduceGameData(data);
  // Every round with data sends the state, changed or not: the game time moves on.
  setup_.bridge->updateState([&](BridgeState &s) {
    s.liveStatus = std::move(status);
    s.live = std::move(game);
  });
}

void LivePoller::portClosed() {
  transientCount_ = 0;
  const std::uint32_t closed = closedCount_;
  if (closedCount_ < std::numeric_limits<std::uint32_t>::max()) ++closedCount_;
  if (closed == 2) hostLog(LogArea::Live, "game closed");
  // One or two failed probes change nothing; the third in a row ends the game.
  if (closed >= 2 && setup_.bridge->snapshotState().liveStatus.kind != LiveStatusKind::NoGame) {
    setup_.bridge->updateState([](BridgeState &s) {
      s.liveStatus = {LiveStatusKind::NoGame};
      s.live.reset();
    });
  }
}

void LivePoller::requestFailed(const std::string &text) {
  if (transientCount_++ == 0) {
    hostLog(LogArea::Live, "transient request error ignored: " + text);
    return;
  }
  applyStatus({LiveStatusKind::Error, text});
}

void LivePoller::applyStatus(const LiveStatus &status) {
  closedCount_ = 0;
  if (status.kind == LiveStatusKind::Loading) transientCount_ = 0;
  if (setup_.bridge->snapshotState().liveStatus == status) return;
  hostLog(LogArea::Live, statusLogText(status));
  setup_.bridge->updateState([&](BridgeState &s) { s.liveStatus = status; });
}

asio::awaitable<void> LivePoller::run() {
  for (;;) {
    try {
      co_await round();
    } catch (...) {
      hostLog(LogArea::Live, "poll failed (" + caughtException().text() + ")");
    }
    co_await sleepFor(setup_.pause);
  }
}

namespace {
// The frame holds the poller for as long as it runs.
asio::awaitable<void> poll(std::shared_ptr<LivePoller> poller) { co_await poller->run(); }
} // namespace

void startLivePoller(asio::any_io_executor executor, PollerSetup setup) {
  startTask(asio::make_strand(executor), LogArea::Live, "poller",
            poll(std::make_shared<LivePoller>(std::move(setup))));
}

} // namespace dravine::live
