// A connection to the client's REST interface, and what the connector takes from outside.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "lcu/discovery.h"
#include "net/http_client.h"

namespace dravine::lcu {

inline constexpr int kRequestTimeoutSeconds = 5;
inline constexpr const char *kNoClient = "noClient";

// One connection to the client's REST interface; made per caller, never shared state.
struct LcuClient {
  LcuCredentials credentials;
  net::HttpClient http;
};

// The discovery scans of an Environment and of its copies, each on a thread of its own.
class DiscoveryScans {
public:
  // Waits until every scan's thread has returned or the time is up; true when none runs.
  bool waitUntilIdle(std::chrono::milliseconds timeout);

  std::mutex lock;
  std::condition_variable ended;
  int running = 0;       // threads that have not returned
  int abandoned = 0;     // of those, scans that ran past their deadline
  bool reported = false; // abandoning logged since the last scan that ended in time
};

// What the connector takes from outside. The product passes `productEnvironment`.
struct Environment {
  Discovery discovery;
  std::vector<std::string> trustedRoots;
  // How long a caller waits for one discovery scan.
  std::chrono::milliseconds discoveryDeadline{2000};
  std::shared_ptr<DiscoveryScans> scans = std::make_shared<DiscoveryScans>();
  // Of each request of a client from `findClient`; tests shorten it.
  std::chrono::milliseconds requestTimeout{std::chrono::seconds(kRequestTimeoutSeconds)};
};
Environment productEnvironment();

// `discoverClient` on a thread of its own, so that no read stuck in the kernel holds up the
// caller or the next scan. A scan past `discoveryDeadline` is abandoned, logged once until a
// scan ends in time again, and counts as nothing found; so does a failed one.
boost::asio::awaitable<std::optional<LcuCredentials>> discoverInBackground(const Environment &env);
// The client with the environment's request time-out (5 seconds), or the error kNoClient.
boost::asio::awaitable<Result<LcuClient>> findClient(const Environment &env);
LcuClient
makeClient(const LcuCredentials &credentials, const std::vector<std::string> &roots,
           std::chrono::milliseconds requestTimeout = std::chrono::seconds(kRequestTimeoutSeconds));

} // namespace dravine::lcu
