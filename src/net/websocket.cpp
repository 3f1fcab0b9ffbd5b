// All of the WebSocket client's Beast code.
#include "net/websocket.h"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "common/duration.h"
#include "common/runtime.h"
#include "net/detail.h"

namespace dravine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using detail::Clock;

namespace {} // namespace

struct WebSocket::Impl {
  Impl(asio::any_io_executor strand, std::shared_ptr<asio::ssl::context> context,
       const WebSocketOptions &options)
      : strand(strand), tls(std::move(context)), ws(strand, *tls),
        channel(strand, options.queueCapacity), keepAliveTimer(strand),
        pingInterval(options.pingInterval), silenceLimit(options.silenceLimit) {}
  // Every operation on the stream, and every member below, belongs to this strand.
  asio::any_io_executor strand;
  std::shared_ptr<asio::ssl::context> tls;
  websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws;
  MessageChannel channel;
  asio::steady_timer keepAliveTimer;
  std::chrono::milliseconds pingInterval;
  std::chrono::milliseconds silenceLimit;
  Clock::time_point lastHeard;
  bool reading = false;
  bool pinging = false;
  bool handingOver = false; // the reader waits for room in the channel, not for the peer
  bool silent = false;      // closed by the keep-alive
  bool closed = false;      // closed by the owner
};

namespace {

void closeSocket(WebSocket::Impl &impl) {
  beast::error_code ignored;
  beast::get_lowest_layer(impl.ws).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(impl.ws).close();
}

Error readFailure(const WebSocket::Impl &impl, const beast::error_code &ec) {
  if (impl.silent)
    return Error{ErrorKind::Timeout,
                 {"read message", "nothing received for " + durationText(impl.silenceLimit)}};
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

asio::awaitable<void> ping(std::shared_ptr<WebSocket::Impl> impl) {
  co_await impl->ws.async_ping({}, kNothrowAwaitable);
  impl->pinging = false;
}

// Pings on schedule and closes a connection that stays silent. A ping is never awaited here:
// a peer that stopped reading must not stop the silence check.
asio::awaitable<void> keepAlive(std::shared_ptr<WebSocket::Impl> impl) {
  auto nextPing = Clock::now() + impl->pingInterval;
  for (;;) {
    impl->keepAliveTimer.expires_at(std::min(nextPing, impl->lastHeard + impl->silenceLimit));
    auto [ec] = co_await impl->keepAliveTimer.async_wait(kNothrowAwaitable);
    if (ec || impl->closed) co_return;
    const auto now = Clock::now();
    if (impl->handingOver) impl->lastHeard = now; // unread frames are not silence
    if (now >= impl->lastHeard + impl->silenceLimit) {
      impl->silent = true;
      closeSocket(*impl);
      co_return;
    }
    if (now >= nextPing) {
      nextPing = now + impl->pingInterval;
      if (!impl->pinging) {
        impl->pinging = true;
        startTask(impl->strand, LogArea::Net, "ping", ping(impl));
      }
    }
  }
}

asio::awaitable<void> readLoop(std::shared_ptr<WebSocket::Impl> impl) {
  impl->lastHeard = Clock::now();
  // Pongs, pings and closes count as signs of life; the callback lives inside `impl`.
  impl->ws.control_callback([raw = impl.get()](websocket::frame_type, beast::string_view) {
    raw->lastHeard = Clock::now();
  });
  if (impl->pingInterval.count() > 0 && impl->silenceLimit.count() > 0)
    startTask(impl->strand, LogArea::Net, "keep-alive", keepAlive(impl));
  beast::flat_buffer buffer;
  for (;;) {
    buffer.clear();
    auto [ec, size] = co_await impl->ws.async_read(buffer, kNothrowAwaitable);
    WebSocketMessage message;
    if (ec) {
      impl->keepAliveTimer.cancel();
      if (endsStream(ec) && !impl->silent) {
        message.kind = WebSocketMessage::Kind::End;
      } else {
        message.kind = WebSocketMessage::Kind::Failure;
        message.error = readFailure(*impl, ec);
      }
      co_await impl->channel.async_send(boost::system::error_code{}, std::move(message),
                                        kNothrowAwaitable);
      co_return;
    }
    impl->lastHeard = Clock::now();
    message.kind =
        impl->ws.got_text() ? WebSocketMessage::Kind::Text : WebSocketMessage::Kind::Binary;
    message.data = beast::buffers_to_string(buffer.data());
    impl->handingOver = true;
    auto [sendError] = co_await impl->channel.async_send(boost::system::error_code{},
                                                         std::move(message), kNothrowAwaitable);
    impl->handingOver = false;
    if (sendError) co_return; // the channel was closed: nobody reads any more
  }
}

asio::awaitable<Result<void>> handshake(std::shared_ptr<WebSocket::Impl> impl, Url url,
                                        WebSocketOptions options) {
  const auto start = Clock::now();
  const auto deadline = start + options.connectTimeout + options.handshakeTimeout;
  auto endpoints = co_await detail::resolve(impl->strand, url, start + options.connectTimeout);
  if (!endpoints) co_return fail(endpoints.error());

  auto &ws = impl->ws;
  detail::prepareTls(ws.next_layer().native_handle(), options.tls, url.host);
  beast::tcp_stream &tcp = beast::get_lowest_layer(ws);
  const std::string where = url.authority();

  tcp.expires_after(options.connectTimeout);
  auto [connectError, endpoint] = co_await tcp.async_connect(endpoints.value(), kNothrowAwaitable);
  if (connectError) {
    if (detail::isTimeout(connectError))
      co_return fail(
          ErrorKind::Timeout,
          {"connect to " + where, "timed out after " + durationText(options.connectTimeout)});
    co_return fail(ErrorKind::Connect, {"connect to " + where, connectError.message()});
  }

  tcp.expires_at(deadline);
  auto [tlsError] =
      co_await ws.next_layer().async_handshake(asio::ssl::stream_base::client, kNothrowAwaitable);
  if (tlsError)
    co_return fail(detail::tlsFailure("TLS handshake with " + where, tlsError,
                                      ws.next_layer().native_handle()));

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
  auto [wsError] = co_await ws.async_handshake(response, where, url.target, kNothrowAwaitable);
  if (wsError == websocket::error::upgrade_declined)
    co_return fail(ErrorKind::Protocol,
                   {"WebSocket handshake with " + where, "declined with HTTP " +
                                                             std::to_string(response.result_int()) +
                                                             " " + std::string(response.reason())});
  if (wsError) {
    if (detail::isTimeout(wsError))
      co_return fail(ErrorKind::Timeout, {"WebSocket handshake with " + where, "timed out"});
    co_return fail(ErrorKind::Protocol, {"WebSocket handshake with " + where, wsError.message()});
  }
  co_return Result<void>();
}

asio::awaitable<Result<void>> writeText(std::shared_ptr<WebSocket::Impl> impl, std::string text) {
  impl->ws.text(true);
  auto [ec, size] = co_await impl->ws.async_write(asio::buffer(text), kNothrowAwaitable);
  if (!ec) co_return Result<void>();
  if (detail::isTimeout(ec)) co_return fail(ErrorKind::Timeout, {"send message", "timed out"});
  co_return fail(endsStream(ec) ? ErrorKind::Closed : ErrorKind::Transport,
                 {"send message", ec.message()});
}

} // namespace

WebSocket::WebSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebSocket::~WebSocket() {
  asio::post(impl_->strand, [impl = impl_] {
    impl->closed = true;
    impl->channel.close();
    impl->keepAliveTimer.cancel();
    closeSocket(*impl);
  });
}

asio::awaitable<Result<std::unique_ptr<WebSocket>>> WebSocket::connect(std::string urlText,
                                                                       WebSocketOptions options) {
  auto url = parseUrl(urlText);
  if (!url || url->scheme != "wss")
    co_return fail(ErrorKind::InvalidRequest, {"invalid URL " + urlText});
  auto tls = detail::makeTlsContext(options.tls);
  if (!tls) co_return fail(tls.error());
  auto executor = co_await asio::this_coro::executor;
  auto impl = std::make_shared<Impl>(asio::make_strand(executor), tls.value(), options);
  Result<void> done;
  try {
    done = co_await asio::co_spawn(impl->strand, handshake(impl, *url, std::move(options)),
                                   asio::use_awaitable);
  } catch (const std::exception &e) {
    done = fail(ErrorKind::Transport, {e.what()});
  }
  if (!done) co_return fail(std::move(done.error()));
  co_return std::make_unique<WebSocket>(std::move(impl));
}

asio::awaitable<Result<void>> WebSocket::sendText(std::string text) {
  try {
    co_return co_await asio::co_spawn(impl_->strand, writeText(impl_, std::move(text)),
                                      asio::use_awaitable);
  } catch (const std::exception &e) {
    co_return fail(ErrorKind::Transport, {"send message", e.what()});
  }
}

MessageChannel &WebSocket::startReading() {
  if (!impl_->reading) {
    impl_->reading = true;
    startTask(impl_->strand, LogArea::Net, "event stream reader", readLoop(impl_));
  }
  return impl_->channel;
}

} // namespace dravine::net
