#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/system.h"

namespace dravine::net::detail {

Result<void> addSystemRoots(SSL_CTX *context) {
  if (SSL_CTX_set_default_verify_paths(context) != 1)
    return fail(ErrorKind::InvalidRequest, {"system root certificates", "not found"});
  return {};
}

std::optional<bool> connectAtOnce(const boost::asio::ip::tcp::endpoint &endpoint) {
  const int fd =
      ::socket(endpoint.protocol().family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<bool> outcome;
  if (::connect(fd, endpoint.data(), static_cast<socklen_t>(endpoint.size())) == 0) {
    outcome = true;
  } else if (errno != EINPROGRESS) {
    outcome = false;
  } else {
    pollfd ready{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    if (::poll(&ready, 1, 0) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0)
      outcome = error == 0;
  }
  ::close(fd);
  return outcome;
}

} // namespace dravine::net::detail
