// All of the HTTP client's Beast code.
#include "net/http_client.h"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "common/duration.h"
#include "common/runtime.h"
#include "net/detail.h"

namespace dravine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using detail::Clock;

struct HttpClient::Impl {
  HttpClientOptions options;
  std::shared_ptr<detail::TlsContextOnce> tls;
};

namespace {

Error streamFailure(const std::string &stage, const beast::error_code &ec,
                    const HttpClientOptions &options) {
  if (detail::isTimeout(ec))
    return Error{ErrorKind::Timeout,
                 {stage, "timed out after " + durationText(options.totalTimeout)}};
  if (detail::isEndOfStream(ec) || ec == http::error::end_of_stream ||
      ec == http::error::partial_message)
    return Error{ErrorKind::Closed, {stage, "the server closed the connection"}};
  if (ec.category() ==
      http::make_error_code(http::error::body_limit).category()) // beast's own HTTP errors
    return Error{ErrorKind::Protocol, {stage, ec.message()}};
  return Error{ErrorKind::Transport, {stage, ec.message()}};
}

asio::awaitable<Result<HttpResponse>> perform(std::shared_ptr<const HttpClient::Impl> impl,
                                              HttpRequest request) {
  const HttpClientOptions &options = impl->options;
  const auto start = Clock::now();
  const auto deadline = start + options.totalTimeout;
  const auto connectDeadline = std::min(deadline, start + options.connectTimeout);

  auto url = parseUrl(request.url);
  if (!url || url->scheme != "https")
    co_return fail(ErrorKind::InvalidRequest, {"invalid URL " + request.url});
  http::verb verb = http::string_to_verb(request.method);
  if (verb == http::verb::unknown)
    co_return fail(ErrorKind::InvalidRequest, {"unknown HTTP method " + request.method});

  auto executor = co_await asio::this_coro::executor;
  auto endpoints = co_await detail::resolve(executor, *url, connectDeadline);
  if (!endpoints) co_return fail(endpoints.error());

  auto tls = impl->tls->get();
  if (!tls) co_return fail(tls.error());
  beast::ssl_stream<beast::tcp_stream> stream(executor, *tls.value());
  detail::prepareTls(stream.native_handle(), options.tls, url->host);
  beast::tcp_stream &tcp = beast::get_lowest_layer(stream);
  const std::string where = url->authority();

  tcp.expires_at(connectDeadline);
  auto [connectError, endpoint] = co_await tcp.async_connect(endpoints.value(), kNothrowAwaitable);
  if (connectError) {
    if (detail::isTimeout(connectError))
      co_return fail(ErrorKind::Timeout,
                     {"connect to " + where,
                      "timed out after " +
                          durationText(std::min(options.connectTimeout, options.totalTimeout))});
    co_return fail(ErrorKind::Connect, {"connect to " + where, connectError.message()});
  }

  tcp.expires_at(deadline);
  auto [handshakeError] =
      co_await stream.async_handshake(asio::ssl::stream_base::client, kNothrowAwaitable);
  if (handshakeError)
    co_return fail(
        detail::tlsFailure("TLS handshake with " + where, handshakeError, stream.native_handle()));

  http::request<http::string_body> message{verb, url->target, 11};
  message.set(http::field::host, where);
  for (const auto &[name, value] : request.headers)
    message.set(name, value);
  if (request.body) {
    message.body() = std::move(*request.body);
    message.prepare_payload();
  }
  auto [writeError, written] = co_await http::async_write(stream, message, kNothrowAwaitable);
  if (writeError) co_return fail(streamFailure("send request to " + where, writeError, options));

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(options.maxBodyBytes);
  if (verb == http::verb::head) parser.skip(true);
  auto [readError, read] = co_await http::async_read(stream, buffer, parser, kNothrowAwaitable);
  if (readError == http::error::body_limit) {
    const auto &header = parser.get();
    if (parser.is_header_done() && header.result_int() / 100 != 2)
      co_return HttpResponse{header.result_int(), std::string(header.reason()), {}};
    co_return fail(ErrorKind::TooLarge,
                   {"read response from " + where,
                    "body larger than " + std::to_string(options.maxBodyBytes) + " bytes"});
  }
  if (readError) co_return fail(streamFailure("read response from " + where, readError, options));

  http::response<http::string_body> response = parser.release();
  // One connection per request: no TLS shutdown exchange, the socket just closes.
  beast::error_code ignored;
  tcp.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  tcp.close();
  co_return HttpResponse{response.result_int(), std::string(response.reason()),
                         std::move(response.body())};
}

} // namespace

asio::awaitable<Result<HttpResponse>> HttpClient::request(HttpRequest request) const {
  auto executor = co_await asio::this_coro::executor;
  try {
    // A strand of its own: the stream's timer and the coroutine never run at the same time.
    co_return co_await asio::co_spawn(asio::make_strand(executor),
                                      perform(impl_, std::move(request)), asio::use_awaitable);
  } catch (const std::exception &e) {
    co_return fail(ErrorKind::Transport, {e.what()});
  }
}

Result<HttpClient> makeHttpClient(const HttpClientOptions &options) {
  if (auto checked = detail::checkTlsSettings(options.tls); !checked) return fail(checked.error());
  auto tls = std::make_shared<detail::TlsContextOnce>(options.tls);
  return HttpClient(std::make_shared<const HttpClient::Impl>(HttpClient::Impl{options, tls}));
}

std::string_view standardReasonPhrase(unsigned status) {
  if (status > 999 || http::int_to_status(status) == http::status::unknown) return {};
  std::string_view reason = http::obsolete_reason(static_cast<http::status>(status));
  return reason.starts_with('<') ? std::string_view() : reason; // "<unknown-status>"
}

} // namespace dravine::net
