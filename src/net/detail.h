// Shared by the network layer's own files only: TLS contexts, name resolution, error texts.
#pragma once
#include <openssl/ssl.h>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/system/error_code.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "common/result.h"
#include "net/tls_settings.h"
#include "net/url.h"

namespace dravine::net::detail {

using Clock = std::chrono::steady_clock;

Result<std::shared_ptr<boost::asio::ssl::context>> makeTlsContext(const TlsSettings &settings);

// A TLS context made at the first connection that needs it, then shared by every later one: a
// client that never connects holds none of OpenSSL's tables. Safe to use from several threads.
class TlsContextOnce {
public:
  explicit TlsContextOnce(TlsSettings settings) : settings_(std::move(settings)) {}
  Result<std::shared_ptr<boost::asio::ssl::context>> get();

private:
  TlsSettings settings_;
  std::mutex mutex_;
  std::optional<Result<std::shared_ptr<boost::asio::ssl::context>>> made_;
};

// What can be told of the settings without OpenSSL: a local client names at least one root and
// every root text holds a certificate. The certificates themselves are read with the context.
Result<void> checkTlsSettings(const TlsSettings &settings);

// Per connection: the name check and SNI in public mode; nothing in local mode.
void prepareTls(SSL *ssl, const TlsSettings &settings, const std::string &host);

// Resolves the URL's host (an IP literal needs no lookup) before the deadline.
boost::asio::awaitable<Result<boost::asio::ip::tcp::resolver::results_type>>
resolve(boost::asio::any_io_executor executor, const Url &url, Clock::time_point deadline);

// The description of a failed TLS handshake, with the certificate check's own reason.
Error tlsFailure(const std::string &stage, const boost::system::error_code &ec, SSL *ssl);
bool isTimeout(const boost::system::error_code &ec);
// End of stream as a TLS or TCP layer reports it.
bool isEndOfStream(const boost::system::error_code &ec);

} // namespace dravine::net::detail
