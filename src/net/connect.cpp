// The network layer beside its HTTP and WebSocket clients: TLS contexts, name resolution, probes.
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <optional>

#include "common/runtime.h"
#include "net/detail.h"
#include "net/probe.h"
#include "net/system.h"

namespace dravine::net::detail {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;

namespace {

// Adds every certificate of the PEM text to the store; returns how many there were.
int addRoots(X509_STORE *store, const std::string &pem) {
  BIO *bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) return 0;
  int count = 0;
  while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, cert) == 1) ++count;
    X509_free(cert);
  }
  ERR_clear_error(); // the loop ends on a "no start line" error
  BIO_free(bio);
  return count;
}

// TLS 1.2 suites for public servers: forward secrecy (ECDHE) and authenticated encryption
// only. TLS 1.3 suites all qualify and keep OpenSSL's defaults.
constexpr const char *kPublicTls12Ciphers = "ECDHE-ECDSA-AES128-GCM-SHA256:"
                                            "ECDHE-RSA-AES128-GCM-SHA256:"
                                            "ECDHE-ECDSA-AES256-GCM-SHA384:"
                                            "ECDHE-RSA-AES256-GCM-SHA384:"
                                            "ECDHE-ECDSA-CHACHA20-POLY1305:"
                                            "ECDHE-RSA-CHACHA20-POLY1305";

} // namespace

Result<std::shared_ptr<ssl::context>> makeTlsContext(const TlsSettings &settings) {
  auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
  ctx->set_verify_mode(ssl::verify_peer);
  if (settings.mode == TlsMode::Public) {
    // Local services keep OpenSSL's defaults: what the League Client offers is its own choice.
    if (SSL_CTX_set_cipher_list(ctx->native_handle(), kPublicTls12Ciphers) != 1)
      return fail(ErrorKind::Internal, {"TLS cipher list"});
    if (auto added = addSystemRoots(ctx->native_handle()); !added) return fail(added.error());
  } else if (settings.rootPems.empty()) {
    return fail(ErrorKind::InvalidRequest, {"no trusted root certificate given"});
  }
  X509_STORE *store = SSL_CTX_get_cert_store(ctx->native_handle());
  for (const std::string &pem : settings.rootPems) {
    if (addRoots(store, pem) == 0)
      return fail(ErrorKind::InvalidRequest, {"a trusted root certificate is not valid PEM"});
  }
  return ctx;
}

Result<std::shared_ptr<ssl::context>> TlsContextOnce::get() {
  std::lock_guard lock(mutex_);
  if (!made_) made_ = makeTlsContext(settings_);
  return *made_;
}

Result<void> checkTlsSettings(const TlsSettings &settings) {
  if (settings.mode == TlsMode::Local && settings.rootPems.empty())
    return fail(ErrorKind::InvalidRequest, {"no trusted root certificate given"});
  for (const std::string &pem : settings.rootPems) {
    if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
      return fail(ErrorKind::InvalidRequest, {"a trusted root certificate is not valid PEM"});
  }
  return {};
}

void prepareTls(SSL *ssl, const TlsSettings &settings, const std::string &host) {
  if (settings.mode != TlsMode::Public) return;
  X509_VERIFY_PARAM *param = SSL_get0_param(ssl);
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  if (isIpLiteral(host)) {
    X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  } else {
    X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    SSL_set_tlsext_host_name(ssl, host.c_str());
  }
}

Error tlsFailure(const std::string &stage, const boost::system::error_code &ec, SSL *ssl) {
  if (isTimeout(ec)) return Error{ErrorKind::Timeout, {stage, "timed out"}};
  Error error{ErrorKind::Tls, {stage, ec.message()}};
  long verify = ssl ? SSL_get_verify_result(ssl) : X509_V_OK;
  if (verify != X509_V_OK)
    error.chain.push_back(X509_verify_cert_error_string(verify));
  else if (isEndOfStream(ec))
    error.kind = ErrorKind::Closed;
  return error;
}

bool isTimeout(const boost::system::error_code &ec) {
  return ec == boost::beast::error::timeout || ec == asio::error::timed_out;
}

bool isEndOfStream(const boost::system::error_code &ec) {
  return ec == asio::error::eof || ec == ssl::error::stream_truncated;
}

asio::awaitable<Result<asio::ip::tcp::resolver::results_type>>
resolve(asio::any_io_executor executor, const Url &url, Clock::time_point deadline) {
  using asio::ip::tcp;
  const std::string port = std::to_string(url.port);
  if (isIpLiteral(url.host)) {
    boost::system::error_code ec;
    auto address = asio::ip::make_address(url.host, ec);
    if (ec) co_return fail(ErrorKind::InvalidRequest, {"address " + url.host, ec.message()});
    co_return tcp::resolver::results_type::create(tcp::endpoint(address, url.port), url.host, port);
  }
  // The system resolver has no time-out of its own: a timer cancels it.
  auto resolver = std::make_shared<tcp::resolver>(executor);
  auto timer = std::make_shared<asio::steady_timer>(executor, deadline);
  timer->async_wait([resolver](boost::system::error_code ec) {
    if (!ec) resolver->cancel();
  });
  auto [ec, results] = co_await resolver->async_resolve(url.host, port, kNothrowAwaitable);
  timer->cancel();
  if (ec == asio::error::operation_aborted)
    co_return fail(ErrorKind::Timeout, {"resolve " + url.host, "timed out"});
  if (ec) co_return fail(ErrorKind::Connect, {"resolve " + url.host, ec.message()});
  co_return results;
}

} // namespace dravine::net::detail

namespace dravine::net {

namespace {

boost::asio::awaitable<bool> connectOnce(boost::asio::ip::tcp::endpoint endpoint,
                                         std::chrono::milliseconds timeout) {
  boost::beast::tcp_stream stream(co_await boost::asio::this_coro::executor);
  stream.expires_after(timeout);
  auto [error] = co_await stream.async_connect(endpoint, kNothrowAwaitable);
  boost::system::error_code ignored;
  stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
  stream.close();
  co_return !error;
}

} // namespace

boost::asio::awaitable<bool> acceptsConnections(std::string address, std::uint16_t port,
                                                std::chrono::milliseconds timeout) {
  boost::system::error_code ec;
  auto ip = boost::asio::ip::make_address(address, ec);
  if (ec) co_return false;
  const boost::asio::ip::tcp::endpoint endpoint(ip, port);
  if (std::optional<bool> known = detail::connectAtOnce(endpoint)) co_return *known;
  auto executor = co_await boost::asio::this_coro::executor;
  // A strand of its own: the stream's timer and the coroutine never run at the same time.
  co_return co_await boost::asio::co_spawn(boost::asio::make_strand(executor),
                                           connectOnce(endpoint, timeout),
                                           boost::asio::use_awaitable);
}

} // namespace dravine::net
