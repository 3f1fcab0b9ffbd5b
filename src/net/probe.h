// Whether something listens on a local port, without talking to it.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <string>

namespace dravine::net {

// Opens a TCP connection to the address (an IP literal) and closes it again at once. False
// when the connection is refused, fails or takes longer than `timeout`.
boost::asio::awaitable<bool> acceptsConnections(std::string address, std::uint16_t port,
                                                std::chrono::milliseconds timeout);

} // namespace dravine::net
