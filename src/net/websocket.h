// A WebSocket client over TLS. One coroutine owns the reading and forwards every message,
// then the end of the stream, into a channel: callers wait on channels, never on a read.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/system/error_code.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/error.h"
#include "net/http_client.h"
#include "net/tls_settings.h"

namespace dravine::net {

struct WebSocketOptions {
  TlsSettings tls;
  std::chrono::milliseconds connectTimeout{1000};
  // The TLS and WebSocket handshakes together.
  std::chrono::milliseconds handshakeTimeout{5000};
  std::size_t maxMessageBytes = 16 * 1024 * 1024;
  // Added to the standard handshake request; nothing else is added.
  std::vector<Header> headers;
};

struct WebSocketMessage {
  enum class Kind {
    Text,
    Binary,
    End,     // the peer closed the connection; nothing follows
    Failure, // reading failed; nothing follows
  };
  Kind kind = Kind::End;
  std::string data;
  std::optional<Error> error; // with Failure
};

using MessageChannel = boost::asio::experimental::concurrent_channel<void(boost::system::error_code,
                                                                          WebSocketMessage)>;

class WebSocket {
public:
  struct Impl;
  explicit WebSocket(std::shared_ptr<Impl> impl);
  // Drops the connection; the reading coroutine ends.
  ~WebSocket();
  WebSocket(const WebSocket &) = delete;
  WebSocket &operator=(const WebSocket &) = delete;

  // Connects, completes both handshakes and returns the open socket (url: wss://host:port/path).
  static boost::asio::awaitable<Expected<std::unique_ptr<WebSocket>>>
  connect(std::string url, WebSocketOptions options);

  boost::asio::awaitable<std::optional<Error>> sendText(std::string text);

  // Starts reading (once): every message, then exactly one End or Failure, arrives here.
  MessageChannel &startReading();

private:
  std::shared_ptr<Impl> impl_;
};

} // namespace dravine::net
