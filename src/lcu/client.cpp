#include "lcu/client.h"

#include <boost/asio/use_awaitable.hpp>
#include <thread>

#include "common/duration.h"
#include "common/log.h"
#include "common/runtime.h"
#include "tls/trust.h"

namespace dravine::lcu {

namespace asio = boost::asio;

Environment productEnvironment() {
  Environment env;
  env.trustedRoots = tls::productTrustedRoots();
  return env;
}

bool DiscoveryScans::waitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock);
  return ended.wait_for(guard, timeout, [this] { return running == 0; });
}

namespace {

// Each holds a thread; past this many, scans count as nothing found until one of them ends.
constexpr int kMaxAbandonedScans = 4;
// How often a caller looks whether its scan has ended.
constexpr std::chrono::milliseconds kScanPoll{5};

// One scan, shared by the caller and the scan's thread. The thread touches nothing of the
// caller's executor, so it may outlive the caller and its runtime.
struct Scan {
  std::mutex lock;
  bool ended = false;
  bool abandoned = false;
  std::optional<LcuCredentials> found;
};

void runScan(const std::shared_ptr<Scan> &scan, const std::shared_ptr<DiscoveryScans> &scans,
             const Discovery &discovery) {
  std::optional<LcuCredentials> found;
  try {
    found = discoverClient(discovery);
  } catch (const std::exception &e) {
    hostLog(LogArea::Lcu, std::string("discovery failed: ") + e.what());
  }
  std::lock_guard guard(scan->lock);
  scan->ended = true;
  scan->found = std::move(found);
  std::lock_guard scansGuard(scans->lock);
  if (scan->abandoned) --scans->abandoned;
  --scans->running;
  scans->ended.notify_all();
}

} // namespace

asio::awaitable<std::optional<LcuCredentials>> discoverInBackground(const Environment &env) {
  const std::shared_ptr<DiscoveryScans> scans = env.scans;
  auto scan = std::make_shared<Scan>();
  {
    std::lock_guard guard(scans->lock);
    if (scans->abandoned >= kMaxAbandonedScans) co_return std::nullopt;
    ++scans->running;
  }
  try {
    std::thread([scan, scans, discovery = env.discovery] {
      runScan(scan, scans, discovery);
    }).detach();
  } catch (const std::system_error &e) {
    std::lock_guard guard(scans->lock);
    --scans->running;
    hostLog(LogArea::Lcu, std::string("discovery failed: ") + e.what());
    co_return std::nullopt;
  }
  // Polled rather than signalled: a signal from the thread would have to reach an executor
  // that may be gone by the time a stuck scan returns.
  const auto deadline = std::chrono::steady_clock::now() + env.discoveryDeadline;
  for (;;) {
    {
      std::lock_guard guard(scan->lock);
      std::lock_guard scansGuard(scans->lock);
      if (scan->ended) {
        scans->reported = false;
        co_return scan->found;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        scan->abandoned = true;
        ++scans->abandoned;
        if (!scans->reported) {
          scans->reported = true;
          hostLog(LogArea::Lcu,
                  "discovery scan abandoned after " + durationText(env.discoveryDeadline));
        }
        co_return std::nullopt;
      }
    }
    co_await sleepFor(kScanPoll);
  }
}

LcuClient makeClient(const LcuCredentials &credentials, const std::vector<std::string> &roots,
                     std::chrono::milliseconds requestTimeout) {
  return LcuClient{credentials, tls::makeLocalHttpClient(requestTimeout, roots)};
}

asio::awaitable<Result<LcuClient>> findClient(const Environment &env) {
  auto credentials = co_await discoverInBackground(env);
  if (!credentials) co_return fail(ErrorKind::NoClient, {kNoClient});
  co_return makeClient(*credentials, env.trustedRoots, env.requestTimeout);
}

} // namespace dravine::lcu
