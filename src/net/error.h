// Failures of the network layer, as values: a kind to act on and a chain of descriptions.
#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dravine::net {

enum class ErrorKind {
  InvalidRequest, // the URL, the method or the TLS settings cannot be used
  Connect,        // name resolution or the TCP connection
  Tls,            // the TLS handshake, the certificate chain or the host name
  Timeout,        // the connect or the total time-out passed
  TooLarge,       // the body went past the limit while it was being read
  Closed,         // the peer ended the connection before the answer was complete
  Protocol,       // a malformed HTTP or WebSocket exchange
  Transport,      // any other read or write failure
};

struct Error {
  ErrorKind kind = ErrorKind::Transport;
  // The error's own description first, then each underlying cause in order.
  std::vector<std::string> chain;
};

// The descriptions joined with ": ".
std::string errorChainText(const Error &error);

template <class T> class Expected {
public:
  // Empty only as the placeholder that coroutine plumbing needs.
  Expected() : v_(std::in_place_index<1>, Error{ErrorKind::Transport, {"no result"}}) {}
  Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Expected(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T &value() { return std::get<0>(v_); }
  const T &value() const { return std::get<0>(v_); }
  const Error &error() const { return std::get<1>(v_); }

private:
  std::variant<T, Error> v_;
};

} // namespace dravine::net
