#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "net/probe.h"
#include "test_helpers.h"

namespace dravine::net {
namespace {

// A loopback socket that listens and never accepts.
class Listener {
public:
  explicit Listener(int backlog) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr *>(&address), size), 0);
    EXPECT_EQ(::listen(fd_, backlog), 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }
  std::uint16_t port() const { return port_; }
  void stop() {
    ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

bool probe(std::uint16_t port, std::chrono::milliseconds timeout = std::chrono::milliseconds(1500),
           const char *address = "127.0.0.1") {
  return test::runSync(acceptsConnections(address, port, timeout));
}

TEST(Probe, OpenAndClosedPorts) {
  Listener listener(8);
  EXPECT_TRUE(probe(listener.port()));
  listener.stop();
  EXPECT_FALSE(probe(listener.port()));
  EXPECT_FALSE(probe(listener.port(), std::chrono::milliseconds(1500), "not an address"));
}

TEST(Probe, AListenerThatNeverAnswersTimesOut) {
  // Its queue full, the listener drops further connection requests unanswered.
  Listener listener(0);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(listener.port());
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    queued.push_back(fd);
  }
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(probe(listener.port(), std::chrono::milliseconds(300)));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(3));
  for (int fd : queued)
    ::close(fd);
}

} // namespace
} // namespace dravine::net
