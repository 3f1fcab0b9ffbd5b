// URLs from the configuration, the data server's answers and the client's redirects.
#include "fuzz_support.h"
#include "net/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  auto url = net::parseUrl(fuzz::asText(data, size));
  if (!url) return 0;
  FUZZ_CHECK(url->scheme == "https" || url->scheme == "wss");
  FUZZ_CHECK(!url->host.empty() && url->port != 0 && url->target.starts_with('/'));
  FUZZ_CHECK(url->target.find_first_of(" \r\n") == std::string::npos);
  // The parts put together again name the same place.
  auto again = net::parseUrl(url->scheme + "://" + url->authority() + url->target);
  FUZZ_CHECK(again && again->host == url->host && again->port == url->port &&
             again->target == url->target);
  return 0;
}
