// The live game monitor: asks the running game for its data once a second and keeps
// `liveStatus` and `live` of the Bridge up to date.
#pragma once
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge/bridge.h"
#include "net/http_client.h"

namespace dravine::live {

// What the poller takes from outside. The product passes `productPollerSetup`.
struct PollerSetup {
  std::shared_ptr<Bridge> bridge;
  std::string address = "127.0.0.1";
  std::uint16_t port = 2999;
  std::vector<std::string> trustedRoots;
  std::chrono::milliseconds probeTimeout{1500};
  std::chrono::milliseconds requestTimeout{3000};
  std::chrono::milliseconds pause{1000};
};
PollerSetup productPollerSetup(std::shared_ptr<Bridge> bridge);

class LivePoller {
public:
  explicit LivePoller(PollerSetup setup);

  // One round: the probe, the request when the port answers, then the status.
  boost::asio::awaitable<void> round();
  // Rounds for ever, each followed by the pause. A round that throws is logged; the next
  // one starts as usual.
  boost::asio::awaitable<void> run();

private:
  void gameData(const Json &data);
  void portClosed();
  void requestFailed(const std::string &text);
  void applyStatus(const LiveStatus &status);

  PollerSetup setup_;
  net::HttpClient http_;
  std::string url_;
  // Probes in a row that found the port closed; starts as if the game had been closed long
  // ago, so that the first data after start-up is announced and the first failure is not.
  std::uint32_t closedCount_ = 3;
  // Request failures in a row that were neither time-outs nor answers.
  std::uint32_t transientCount_ = 0;
};

void startLivePoller(boost::asio::any_io_executor executor, PollerSetup setup);

} // namespace dravine::live
