// Our fake League Client: real HTTPS and WSS on 127.0.0.1, scripted answers, recorded
// requests, pushed events. It runs on a thread of its own; every method is thread-safe.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"

namespace dravine::test {

struct FakeAnswer {
  unsigned status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0}; // a slow client
  bool drop = false;                  // the connection ends without an answer

  static FakeAnswer json(const Json &value, unsigned status = 200);
  static FakeAnswer empty(unsigned status = 204);
  static FakeAnswer dropped();
};

struct RecordedRequest {
  std::string method;
  std::string target;
  std::string authorization;
  std::string contentType;
  std::string body;
};

class FakeLeagueClient {
public:
  struct Options {
    std::string password = "fake-password-1";
    std::uint16_t port = 0;     // 0: any free port
    std::string certificatePem; // empty: the test server certificate
    std::string keyPem;
    // False: every request is answered as if it carried the password (a public server).
    bool requireAuthorization = true;
    // False: once a WebSocket has subscribed to two events its messages are read and thrown
    // away unparsed, so pings go unanswered while the connection stays open (a hung client).
    bool answerPings = true;
  };

  FakeLeagueClient();
  explicit FakeLeagueClient(Options options);
  ~FakeLeagueClient();
  FakeLeagueClient(const FakeLeagueClient &) = delete;
  FakeLeagueClient &operator=(const FakeLeagueClient &) = delete;

  std::uint16_t port() const;
  const std::string &password() const;

  // Answers for a method and a target (path with query). Anything else goes to the handlers,
  // and what they leave gets a 404.
  void answer(const std::string &method, const std::string &target, FakeAnswer answer);
  void answerJson(const std::string &target, const Json &value);
  void forget(const std::string &method, const std::string &target);
  // One answer for one request only: the one after `skip` further requests to the method and
  // target. Comes before everything else; several queue up in order.
  void answerOnce(const std::string &method, const std::string &target, FakeAnswer answer,
                  std::size_t skip = 0);
  // A handler answers the requests it knows and leaves the others (nothing). It runs on the
  // fake client's own thread, where `push` may be called too.
  using Handler = std::function<std::optional<FakeAnswer>(const RecordedRequest &)>;
  void handle(Handler handler);
  std::vector<RecordedRequest> requests() const;
  // Every text frame the sockets received, in arrival order.
  std::vector<std::string> receivedTexts() const;
  // The header names of every WebSocket handshake request, as sent.
  std::vector<std::vector<std::string>> handshakeHeaders() const;

  // [8, name, {"uri", "eventType", "data"}] to every socket that subscribed to the name.
  void push(const std::string &name, const std::string &uri, const std::string &eventType,
            const Json &data);
  // A text frame as it stands, to every socket subscribed to the name.
  void pushText(const std::string &name, const std::string &text);
  // Waits until at least `count` open sockets subscribed to the name.
  bool waitForSubscribers(const std::string &name, std::size_t count,
                          std::chrono::milliseconds timeout) const;
  std::size_t openWebSockets() const;
  // How many WebSocket handshakes were accepted so far.
  std::size_t acceptedWebSockets() const;

  // Sends every WebSocket a frame that breaks the protocol: the reader fails.
  void breakWebSockets();
  // Ends every open WebSocket: with a close frame (a client that says goodbye) or by closing
  // the TCP connection under it (one that vanishes).
  void dropWebSockets(bool closeFrame);
  // Every open WebSocket stops reading and writing while its connection stays open, as in a
  // hung client; only the other side closing it ends one. Later connections work as usual.
  void freezeWebSockets();
  // While set, every request, WebSocket handshakes included, gets this answer instead of its
  // own (a client answering 500 or 401 to everything). An answer with a delay is held until
  // the delay passes or the override is lifted, whichever comes first (a stalled client that
  // recovers). Nothing lifts it.
  void overrideAnswers(std::optional<FakeAnswer> answer);
  // Stops listening and drops every connection, as when the process ends.
  void stop();

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};

} // namespace dravine::test
