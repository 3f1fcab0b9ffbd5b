// An HTTP/1.1 client over TLS. One connection per request; no Beast type leaks out of here.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/limits.h"
#include "common/result.h"
#include "net/tls_settings.h"

namespace dravine::net {

using Header = std::pair<std::string, std::string>;

struct HttpClientOptions {
  TlsSettings tls;
  std::chrono::milliseconds connectTimeout{1000};
  // From the start of the request to the end of the body.
  std::chrono::milliseconds totalTimeout{5000};
  // A longer body is refused while it arrives, with ErrorKind::TooLarge. An answer with a
  // failure status (not 2xx) comes back with its status and without its body instead: the
  // status is what explains the failure.
  std::size_t maxBodyBytes = kMaxBodyBytes;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url; // https://host:port/path?query
  std::vector<Header> headers;
  std::optional<std::string> body; // sent with its Content-Length when present
};

struct HttpResponse {
  unsigned status = 0;
  std::string reason; // as the server sent it
  std::string body;
};

class HttpClient {
public:
  struct Impl;
  explicit HttpClient(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

  // Runs on the caller's executor; safe to call from several tasks at once.
  boost::asio::awaitable<Result<HttpResponse>> request(HttpRequest request) const;

private:
  std::shared_ptr<const Impl> impl_;
};

// Fails only when the TLS settings cannot be used (for example a root that is not PEM). The TLS
// context is made at the first request that connects; a root that only looks like PEM fails it.
Result<HttpClient> makeHttpClient(const HttpClientOptions &options);

// The standard reason phrase of a status code, or an empty text for an unknown code.
std::string_view standardReasonPhrase(unsigned status);

} // namespace dravine::net
