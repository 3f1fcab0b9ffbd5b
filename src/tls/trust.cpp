#include "tls/trust.h"

#include <cstdlib>

#include "common/log.h"
#include "riot_root.inc"
#ifdef DRAVINE_DEV
#include "dev_test_root.inc"
#endif

namespace dravine::tls {

std::string_view builtInRootPem() { return kRiotRootPem; }

std::vector<std::string> releaseTrustedRoots() { return {std::string(kRiotRootPem)}; }

std::vector<std::string> developmentRoots() {
#ifdef DRAVINE_DEV
  return {std::string(kDevTestRootPem)};
#else
  return {};
#endif
}

std::vector<std::string> productTrustedRoots() {
  std::vector<std::string> roots = releaseTrustedRoots();
  for (std::string &root : developmentRoots())
    roots.push_back(std::move(root));
  return roots;
}

net::HttpClient makeLocalHttpClient(int timeoutSeconds, const std::vector<std::string> &roots) {
  return makeLocalHttpClient(std::chrono::seconds(timeoutSeconds), roots);
}

net::HttpClient makeLocalHttpClient(std::chrono::milliseconds timeout,
                                    const std::vector<std::string> &roots) {
  net::HttpClientOptions options;
  options.tls = net::TlsSettings{net::TlsMode::Local, roots};
  options.connectTimeout = std::chrono::seconds(1);
  options.totalTimeout = timeout;
  auto client = net::makeHttpClient(options);
  if (!client) {
    fatalLog(LogArea::Tls,
             client.error().kind == ErrorKind::InvalidRequest
                 ? "the built-in Riot root certificate does not read as PEM"
                 : "the local HTTP client could not be made: " + client.error().text());
  }
  return client.value();
}

} // namespace dravine::tls
