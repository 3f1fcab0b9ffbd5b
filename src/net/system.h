// The network layer's two calls that differ between systems.
#pragma once
#include <openssl/ssl.h>

#include <boost/asio/ip/tcp.hpp>
#include <optional>

#include "common/result.h"

namespace dravine::net::detail {

// The system's trusted roots, added to the context's store, for the public servers.
Result<void> addSystemRoots(SSL_CTX *context);

// A connection on this machine is made or refused within the connect call itself: the answer
// is known at once, without waiting on the runtime (a wake-up costs more than the probe).
// Nothing when the answer takes longer.
std::optional<bool> connectAtOnce(const boost::asio::ip::tcp::endpoint &endpoint);

} // namespace dravine::net::detail
