// All of the WebSocket client's Beast code.
#include "net/websocket.h"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "net/detail.h"

namespace dravine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using detail::Clock;

namespace {
constexpr auto tuple = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kChannelCapacity = 64;
} // namespace

struct WebSocket::Impl {
  Impl(asio::any_io_executor strand, std::shared_ptr<asio::ssl::context> context)
      : strand(strand), tls(std::move(context)), ws(strand, *tls),
        channel(strand, kChannelCapacity) {}
  asio::any_io_executor strand; // every operation on the stream runs here
  std::shared_ptr<asio::ssl::context> tls;
  websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws;
  MessageChannel channel;
  bool reading = false;
};

namespace {

Error readFailure(const beast::error_code &ec) {
  if (ec == websocket::error::message_too_big)
    return Error{ErrorKind::TooLarge, {"read message", ec.message()}};
  if (detail::isTimeout(ec)) return Error{ErrorKind::Timeout, {"read message", "timed out"}};
  if (ec.category() == websocket::make_error_code(websocket::error::closed).category())
    return Error{ErrorKind::Protocol, {"read message", ec.message()}};
  return Error{ErrorKind::Transport, {"read message", ec.message()}};
}

bool endsStream(const beast::error_code &ec) {
  return ec == websocket::error::closed || detail::isEndOfStream(ec) ||
         ec == asio::error::operation_aborted;
}

asio::awaitable<void> readLoop(std::shared_ptr<WebSocket::Impl> impl) {
  beast::flat_buffer buffer;
  for (;;) {
    buffer.clear();
    auto [ec, size] = co_await impl->ws.async_read(buffer, tuple);
    WebSocketMessage message;
    if (ec) {
      if (endsStream(ec)) {
        message.kind = WebSocketMessage::Kind::End;
      } else {
        message.kind = WebSocketMessage::Kind::Failure;
        message.error = readFailure(ec);
      }
      co_await impl->channel.async_send(boost::system::error_code{}, std::move(message), tuple);
      co_return;
    }
    message.kind =
        impl->ws.got_text() ? WebSocketMessage::Kind::Text : WebSocketMessage::Kind::Binary;
    message.data = beast::buffers_to_string(buffer.data());
    auto [sendError] =
        co_await impl->channel.async_send(boost::system::error_code{}, std::move(message), tuple);
    if (sendError) co_return; // the channel was closed: nobody reads any more
  }
}

asio::awaitable<std::optional<Error>> handshake(std::shared_ptr<WebSocket::Impl> impl, Url url,
                                                WebSocketOptions options) {
  const auto start = Clock::now();
  const auto deadline = start + options.connectTimeout + options.handshakeTimeout;
  auto endpoints = co_await detail::resolve(impl->strand, url, start + options.connectTimeout);
  if (!endpoints) co_return endpoints.error();

  auto &ws = impl->ws;
  detail::prepareTls(ws.next_layer().native_handle(), options.tls, url.host);
  beast::tcp_stream &tcp = beast::get_lowest_layer(ws);
  const std::string where = url.authority();

  tcp.expires_after(options.connectTimeout);
  auto [connectError, endpoint] = co_await tcp.async_connect(endpoints.value(), tuple);
  if (connectError) {
    if (detail::isTimeout(connectError))
      co_return Error{ErrorKind::Timeout,
                      {"connect to " + where,
                       "timed out after " + detail::millisecondsText(options.connectTimeout)}};
    co_return Error{ErrorKind::Connect, {"connect to " + where, connectError.message()}};
  }

  tcp.expires_at(deadline);
  auto [tlsError] = co_await ws.next_layer().async_handshake(asio::ssl::stream_base::client, tuple);
  if (tlsError)
    co_return detail::tlsFailure("TLS handshake with " + where, tlsError,
                                 ws.next_layer().native_handle());

  // From here the WebSocket's own timer takes over from the TCP stream's.
  tcp.expires_never();
  auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  websocket::stream_base::timeout timeouts{std::max(remaining, std::chrono::milliseconds(1)),
                                           websocket::stream_base::none(), false};
  ws.set_option(timeouts);
  ws.set_option(websocket::stream_base::decorator(
      [headers = options.headers](websocket::request_type &request) {
        request.erase(http::field::user_agent);
        for (const auto &[name, value] : headers)
          request.set(name, value);
      }));
  ws.read_message_max(options.maxMessageBytes);
  websocket::response_type response;
  auto [wsError] = co_await ws.async_handshake(response, where, url.target, tuple);
  if (wsError == websocket::error::upgrade_declined)
    co_return Error{ErrorKind::Protocol,
                    {"WebSocket handshake with " + where,
                     "declined with HTTP " + std::to_string(response.result_int()) + " " +
                         std::string(response.reason())}};
  if (wsError) {
    if (detail::isTimeout(wsError))
      co_return Error{ErrorKind::Timeout, {"WebSocket handshake with " + where, "timed out"}};
    co_return Error{ErrorKind::Protocol, {"WebSocket handshake with " + where, wsError.message()}};
  }
  co_return std::nullopt;
}

asio::awaitable<std::optional<Error>> writeText(std::shared_ptr<WebSocket::Impl> impl,
                                                std::string text) {
  impl->ws.text(true);
  auto [ec, size] = co_await impl->ws.async_write(asio::buffer(text), tuple);
  if (!ec) co_return std::nullopt;
  if (detail::isTimeout(ec)) co_return Error{ErrorKind::Timeout, {"send message", "timed out"}};
  co_return Error{endsStream(ec) ? ErrorKind::Closed : ErrorKind::Transport,
                  {"send message", ec.message()}};
}

} // namespace

WebSocket::WebSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebSocket::~WebSocket() {
  asio::post(impl_->strand, [impl = impl_] {
    impl->channel.close();
    beast::error_code ignored;
    beast::get_lowest_layer(impl->ws).socket().shutdown(asio::ip::tcp::socket::shutdown_both,
                                                        ignored);
    beast::get_lowest_layer(impl->ws).close();
  });
}

asio::awaitable<Expected<std::unique_ptr<WebSocket>>> WebSocket::connect(std::string urlText,
                                                                         WebSocketOptions options) {
  auto url = parseUrl(urlText);
  if (!url || url->scheme != "wss")
    co_return Error{ErrorKind::InvalidRequest, {"invalid URL " + urlText}};
  auto tls = detail::makeTlsContext(options.tls);
  if (!tls) co_return tls.error();
  auto executor = co_await asio::this_coro::executor;
  auto impl = std::make_shared<Impl>(asio::make_strand(executor), tls.value());
  std::optional<Error> failure;
  try {
    failure = co_await asio::co_spawn(impl->strand, handshake(impl, *url, std::move(options)),
                                      asio::use_awaitable);
  } catch (const std::exception &e) {
    failure = Error{ErrorKind::Transport, {e.what()}};
  }
  if (failure) co_return std::move(*failure);
  co_return std::make_unique<WebSocket>(std::move(impl));
}

asio::awaitable<std::optional<Error>> WebSocket::sendText(std::string text) {
  try {
    co_return co_await asio::co_spawn(impl_->strand, writeText(impl_, std::move(text)),
                                      asio::use_awaitable);
  } catch (const std::exception &e) {
    co_return Error{ErrorKind::Transport, {"send message", e.what()}};
  }
}

MessageChannel &WebSocket::startReading() {
  if (!impl_->reading) {
    impl_->reading = true;
    asio::co_spawn(impl_->strand, readLoop(impl_), asio::detached);
  }
  return impl_->channel;
}

} // namespace dravine::net
