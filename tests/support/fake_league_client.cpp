// All of the fake League Client's Beast code.
#include "fake_league_client.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "lcu/discovery.h"
#include "test_tls.h"

namespace dravine::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// Makes each awaited operation return its error code in a tuple instead of throwing, so the
// coroutines below can end or branch on it.
constexpr auto tuple = asio::as_tuple(asio::use_awaitable);
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using WsStream = websocket::stream<TlsStream>;
} // namespace

FakeAnswer FakeAnswer::json(const Json &value, unsigned status) {
  return FakeAnswer{status, dumpJson(value), "application/json", {}};
}

// With an empty content type, serve leaves out the Content-Type header altogether.
FakeAnswer FakeAnswer::empty(unsigned status) { return FakeAnswer{status, "", "", {}}; }

// Carries no response: serve closes the TCP connection where it would otherwise have written one.
FakeAnswer FakeAnswer::dropped() {
  FakeAnswer answer;
  answer.drop = true;
  return answer;
}

// One queued write to a WebSocket. Text becomes a normal frame, Raw is written to the TLS layer
// below the framing, and Close starts the closing handshake. All three share one queue, so they
// leave in order.
struct Outgoing {
  enum class Kind { Text, Raw, Close } kind;
  std::string data;
};

struct WsSession {
  explicit WsSession(TlsStream &&stream) : ws(std::move(stream)) {}
  WsStream ws;
  std::set<std::string> subscriptions; // guarded by Impl::lock
  std::deque<Outgoing> outbox;         // io thread only
  // True while a writer coroutine runs. Beast allows one pending write per stream, so a second
  // writer must not start.
  bool writing = false;
  // Once false, send discards new items and the writer stops after its current one.
  bool open = true;
  bool frozen = false; // io thread only
};

struct FakeLeagueClient::Impl {
  explicit Impl(Options opts)
      : options(std::move(opts)), authorization(lcu::authorizationValue(options.password)),
        tls(asio::ssl::context::tls_server) {}

  Options options;
  std::string authorization;
  asio::ssl::context tls;
  std::uint16_t port = 0;

  mutable std::mutex lock;
  // Notified when a session or its subscriptions change; waitForSubscribers waits on it.
  mutable std::condition_variable changed;
  using Key = std::pair<std::string, std::string>;
  struct Pending {
    // Requests for the same key still to let pass before this answer is used.
    std::size_t skip;
    FakeAnswer answer;
  };
  std::map<Key, FakeAnswer> answers;
  std::map<Key, std::deque<Pending>> onceAnswers;
  std::vector<Handler> handlers;
  std::vector<RecordedRequest> requests;
  std::vector<std::string> received;
  std::vector<std::vector<std::string>> handshakes;
  std::list<std::shared_ptr<WsSession>> sessions;
  std::size_t accepted = 0;
  std::optional<FakeAnswer> override;
  std::uint64_t overrideGeneration = 0; // counts every change of `override`

  // Weak, so a connection's stream is freed as soon as its coroutine ends; stop closes those still
  // alive.
  std::vector<std::weak_ptr<TlsStream>> connections; // io thread only
  bool stopped = false;                              // io thread only

  // Declared last: I/O objects go before the context that runs them.
  asio::io_context io;
  // Keeps io.run from returning when nothing is pending. After stop has closed the acceptor, the
  // thread still serves runOnIo, whose callers would otherwise wait forever.
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::acceptor acceptor{io};
  std::thread thread;

  // Runs the work on the io thread and returns when it is done, which lets the session queues do
  // without a lock. Callers must not hold `lock`, because the work they pass takes it. Posting
  // from the io thread itself and then waiting would deadlock, so there it runs directly.
  void runOnIo(std::function<void()> work) {
    if (io.get_executor().running_in_this_thread()) {
      work(); // a handler pushing an event
      return;
    }
    std::promise<void> done;
    asio::post(io, [&] {
      work();
      done.set_value();
    });
    done.get_future().wait();
  }

  void send(const std::shared_ptr<WsSession> &session, Outgoing item);
  asio::awaitable<void> writer(std::shared_ptr<WsSession> session);
  asio::awaitable<void> accept();
  asio::awaitable<void> serve(tcp::socket socket);
  asio::awaitable<void> serveWebSocket(std::shared_ptr<TlsStream> stream,
                                       http::request<http::string_body> request);
  FakeAnswer answerFor(const RecordedRequest &request);
  asio::awaitable<std::optional<FakeAnswer>> overrideInForce();
  // Takes `lock` itself, so the caller must not hold it.
  void dropSession(const std::shared_ptr<WsSession> &session) {
    std::lock_guard guard(lock);
    session->open = false;
    sessions.remove(session);
    changed.notify_all();
  }
};

// Must run on the io thread. It takes no lock, so breakWebSockets can call it while holding one.
// Items for a closed or frozen session are discarded.
void FakeLeagueClient::Impl::send(const std::shared_ptr<WsSession> &session, Outgoing item) {
  if (!session->open || session->frozen) return;
  session->outbox.push_back(std::move(item));
  if (session->writing) return;
  // Set before the coroutine is spawned, so that further sends only add to the outbox that this
  // writer drains.
  session->writing = true;
  asio::co_spawn(io, writer(session), asio::detached);
}

// Sends the outbox one item at a time, including items added while a write is pending. There is no
// suspension between the last check of the outbox and clearing `writing`, so no item can slip in
// and be left without a writer.
asio::awaitable<void> FakeLeagueClient::Impl::writer(std::shared_ptr<WsSession> session) {
  while (!session->outbox.empty() && session->open) {
    // Moved into the coroutine's frame, which keeps the bytes alive until the asynchronous write
    // completes.
    Outgoing item = std::move(session->outbox.front());
    session->outbox.pop_front();
    beast::error_code ec;
    switch (item.kind) {
    case Outgoing::Kind::Text:
      session->ws.text(true);
      std::tie(ec, std::ignore) = co_await session->ws.async_write(asio::buffer(item.data), tuple);
      break;
    case Outgoing::Kind::Raw:
      std::tie(ec, std::ignore) =
          co_await asio::async_write(session->ws.next_layer(), asio::buffer(item.data), tuple);
      break;
    case Outgoing::Kind::Close:
      std::tie(ec) = co_await session->ws.async_close(websocket::close_code::normal, tuple);
      break;
    }
    if (ec) break;
  }
  // After a failed write the remaining items can no longer be delivered in order, so they are
  // discarded.
  session->outbox.clear();
  session->writing = false;
}

asio::awaitable<void> FakeLeagueClient::Impl::accept() {
  for (;;) {
    auto [ec, socket] = co_await acceptor.async_accept(tuple);
    // Closing the acceptor in stop makes the pending accept fail, which ends this loop.
    if (ec) co_return;
    asio::co_spawn(io, serve(std::move(socket)), asio::detached);
  }
}

// Serves one connection: the TLS handshake, then requests one after another until an error, a drop
// or an answer that ends the connection. An accepted WebSocket upgrade hands the stream over for
// good.
asio::awaitable<void> FakeLeagueClient::Impl::serve(tcp::socket socket) {
  auto stream = std::make_shared<TlsStream>(std::move(socket), tls);
  connections.push_back(stream);
  beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(10));
  auto [handshakeError] = co_await stream->async_handshake(asio::ssl::stream_base::server, tuple);
  if (handshakeError) co_return;
  beast::flat_buffer buffer;
  for (;;) {
    // Starts afresh for each request, replacing the 10 seconds allowed for the handshake.
    beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(30));
    http::request<http::string_body> request;
    auto [readError, size] = co_await http::async_read(*stream, buffer, request, tuple);
    if (readError) co_return;
    const bool authorized =
        !options.requireAuthorization || request[http::field::authorization] == authorization;
    // May hold the request for the override's delay. It comes before the upgrade check because an
    // override also replaces the answer to a WebSocket handshake.
    std::optional<FakeAnswer> overridden = co_await overrideInForce();

    if (websocket::is_upgrade(request) && !overridden) {
      {
        std::lock_guard guard(lock);
        std::vector<std::string> names;
        for (const auto &field : request)
          names.emplace_back(field.name_string());
        // Header names are recorded before authorization is looked at, so refused handshakes are
        // included.
        handshakes.push_back(std::move(names));
      }
      if (authorized) {
        // A WebSocket may stay quiet for longer than the 30 seconds, and the stream's timer would
        // then cut it.
        beast::get_lowest_layer(*stream).expires_never();
        // The stream is about to be moved into a session, and from then on stop reaches it through
        // `sessions`.
        std::erase_if(connections, [&](const auto &weak) { return weak.lock() == stream; });
        co_await serveWebSocket(stream, std::move(request));
        co_return;
      }
    }
    RecordedRequest recorded{std::string(request.method_string()), std::string(request.target()),
                             std::string(request[http::field::authorization]),
                             std::string(request[http::field::content_type]), request.body()};
    // Recorded before an answer is chosen, so overridden and unauthorized requests count too. A
    // refused or overridden upgrade appears here in no case.
    if (!websocket::is_upgrade(request)) {
      std::lock_guard guard(lock);
      requests.push_back(recorded);
    }

    // The override comes first, even for a request without valid credentials. Next comes the 401,
    // and only authorized requests reach the scripted answers and handlers.
    FakeAnswer answer =
        overridden ? *overridden
        : authorized
            ? answerFor(recorded)
            : FakeAnswer::json(Json{{"errorCode", "UNAUTHORIZED"}, {"httpStatus", 401}}, 401);
    // An override's delay was already spent in overrideInForce and must not be waited for twice.
    if (!overridden && answer.delay.count() > 0) {
      asio::steady_timer timer(io, answer.delay);
      co_await timer.async_wait(tuple);
    }
    if (answer.drop) {
      beast::get_lowest_layer(*stream).close();
      co_return;
    }
    http::response<http::string_body> response;
    response.version(request.version());
    response.result(answer.status);
    if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
    response.body() = answer.body;
    response.keep_alive(request.keep_alive());
    // Sets the content length from the body, so it has to follow the assignment of the body.
    response.prepare_payload();
    auto [writeError, written] = co_await http::async_write(*stream, response, tuple);
    // Returning releases the last reference to the stream and so closes the connection. After a
    // 401 or an override the peer has to connect again for its next request.
    if (writeError || !response.keep_alive() || !authorized || overridden) co_return;
  }
}

// Returns the override that applies to the current request, or nullopt for a normal answer. The
// generation noted at the start reveals a change even when the new override equals the old one.
asio::awaitable<std::optional<FakeAnswer>> FakeLeagueClient::Impl::overrideInForce() {
  std::optional<FakeAnswer> overridden;
  std::uint64_t generation = 0;
  {
    std::lock_guard guard(lock);
    overridden = override;
    generation = overrideGeneration;
  }
  if (!overridden || overridden->delay.count() == 0) co_return overridden;
  // A stalled answer: held until its delay passes, or answered as the client now answers once
  // the override changes.
  const auto until = std::chrono::steady_clock::now() + overridden->delay;
  asio::steady_timer timer(io);
  for (auto left = overridden->delay; left.count() > 0;
       left = std::chrono::duration_cast<std::chrono::milliseconds>(
           until - std::chrono::steady_clock::now())) {
    // Waits in slices of at most 50 ms to notice a change: a delay of 120 ms takes about 50, 50
    // and 20. If a 5000 ms stall is lifted after 1020 ms, the request goes on at roughly 1050 ms.
    timer.expires_after(std::min(left, std::chrono::milliseconds(50)));
    co_await timer.async_wait(tuple);
    // Taken after the wait and released at the end of the round, so the lock is never held while
    // the coroutine is suspended.
    std::lock_guard guard(lock);
    if (overrideGeneration != generation) {
      std::optional<FakeAnswer> current = override;
      // The request has been held already, so the new override applies without its own delay.
      if (current) current->delay = std::chrono::milliseconds(0);
      co_return current;
    }
  }
  co_return overridden;
}

// Looks for an answer in a fixed order: one-time answers, standing answers, handlers in the order
// they were added, then a 404. The key is the exact method and target, query string included.
FakeAnswer FakeLeagueClient::Impl::answerFor(const RecordedRequest &request) {
  std::vector<Handler> current;
  {
    std::lock_guard guard(lock);
    Key key{request.method, request.target};
    if (auto once = onceAnswers.find(key); once != onceAnswers.end() && !once->second.empty()) {
      Pending &next = once->second.front();
      // Only the front entry counts down. With A (skip 0) and B (skip 1) queued, the first request
      // gets A, the second passes on to the standing answers and the third gets B.
      if (next.skip == 0) {
        FakeAnswer answer = std::move(next.answer);
        once->second.pop_front();
        return answer;
      }
      --next.skip;
    }
    if (auto it = answers.find(key); it != answers.end()) return it->second;
    // Copied under the lock, so handle can add a handler while these run.
    current = handlers;
  }
  // Handlers run without the lock: they may push events.
  for (const Handler &handler : current) {
    if (auto answer = handler(request)) return *answer;
  }
  return FakeAnswer::json(Json{{"errorCode", "RESOURCE_NOT_FOUND"},
                               {"httpStatus", 404},
                               {"message", "No resource at " + request.target}},
                          404);
}

// Runs a WebSocket in two stages: a loop that reads messages and tracks subscriptions, then, for a
// hung client, a loop that only swallows bytes. In the second stage the session stays in
// `sessions` until the connection ends.
asio::awaitable<void>
FakeLeagueClient::Impl::serveWebSocket(std::shared_ptr<TlsStream> stream,
                                       http::request<http::string_body> request) {
  auto session = std::make_shared<WsSession>(std::move(*stream));
  auto [acceptError] = co_await session->ws.async_accept(request, tuple);
  if (acceptError) co_return;
  {
    std::lock_guard guard(lock);
    // During the handshake the stream is in neither `connections` nor `sessions`, so a stop in
    // that time could not close it. This check ends it instead.
    if (stopped) co_return;
    sessions.push_back(session);
    ++accepted;
    changed.notify_all();
  }
  beast::flat_buffer buffer;
  for (;;) {
    {
      std::lock_guard guard(lock);
      // With answerPings off, the client hangs once two different events are subscribed. Beast
      // answers pings while a read is running, so leaving this loop is what silences them.
      if (!options.answerPings && session->subscriptions.size() >= 2) break;
    }
    buffer.clear();
    auto [ec, size] = co_await session->ws.async_read(buffer, tuple);
    // freezeWebSockets cancelled this read; the session must survive it and go on to the draining
    // loop.
    if (ec && session->frozen) break;
    if (ec) {
      dropSession(session);
      co_return;
    }
    std::string text = beast::buffers_to_string(buffer.data());
    // Without exceptions, unreadable text gives a discarded value that is not an array. It is
    // still recorded in `received` and then ignored.
    Json message = Json::parse(text, nullptr, false);
    std::lock_guard guard(lock);
    received.push_back(text);
    if (!message.is_array() || message.size() < 2 || !message[1].is_string()) continue;
    // The messages are arrays such as [5, name] to subscribe and [6, name] to unsubscribe.
    // Subscribing twice to a name counts once.
    if (message[0] == 5) session->subscriptions.insert(message[1].get<std::string>());
    if (message[0] == 6) session->subscriptions.erase(message[1].get<std::string>());
    changed.notify_all();
  }
  // A hung client: bytes still arrive and are dropped below the WebSocket layer, so a ping is
  // never answered; only the other side closing the connection ends this. A frozen socket's
  // TLS read was cancelled, so it drains the raw connection instead.
  char sink[4096];
  for (;;) {
    beast::error_code ec;
    if (session->frozen) {
      std::tie(ec, std::ignore) = co_await beast::get_lowest_layer(session->ws)
                                      .socket()
                                      .async_read_some(asio::buffer(sink), tuple);
    } else {
      std::tie(ec, std::ignore) =
          co_await session->ws.next_layer().async_read_some(asio::buffer(sink), tuple);
    }
    if (ec) break;
  }
  dropSession(session);
}

FakeLeagueClient::FakeLeagueClient() : FakeLeagueClient(Options{}) {}

// Binds and listens on the calling thread, so clients can connect as soon as the constructor
// returns. A failure to bind throws here, before the io thread exists.
FakeLeagueClient::FakeLeagueClient(Options options)
    : impl_(std::make_shared<Impl>(std::move(options))) {
  Impl &impl = *impl_;
  std::string cert = impl.options.certificatePem.empty() ? std::string(testServerCertPem())
                                                         : impl.options.certificatePem;
  std::string key =
      impl.options.keyPem.empty() ? std::string(testServerKeyPem()) : impl.options.keyPem;
  impl.tls.use_certificate_chain(asio::buffer(cert));
  impl.tls.use_private_key(asio::buffer(key), asio::ssl::context::pem);
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), impl.options.port);
  impl.acceptor.open(endpoint.protocol());
  // Has to be set before bind to take effect; it helps a new server take a port that was in use a
  // moment ago.
  impl.acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl.acceptor.bind(endpoint);
  impl.acceptor.listen();
  // With port 0 the system picks one, so the real number is read back.
  impl.port = impl.acceptor.local_endpoint().port();
  asio::co_spawn(impl.io, impl.accept(), asio::detached);
  impl.thread = std::thread([&impl] { impl.io.run(); });
}

// The order matters: stop waits for work on the io thread, so that thread must still be running.
// Only then is the context stopped and the thread joined. It must not run on the io thread, which
// cannot join itself.
FakeLeagueClient::~FakeLeagueClient() {
  stop();
  impl_->work.reset();
  impl_->io.stop();
  impl_->thread.join();
  std::lock_guard guard(impl_->lock);
  impl_->sessions.clear();
}

std::uint16_t FakeLeagueClient::port() const { return impl_->port; }
const std::string &FakeLeagueClient::password() const { return impl_->options.password; }

void FakeLeagueClient::answer(const std::string &method, const std::string &target,
                              FakeAnswer answer) {
  std::lock_guard guard(impl_->lock);
  impl_->answers[{method, target}] = std::move(answer);
}

void FakeLeagueClient::answerJson(const std::string &target, const Json &value) {
  answer("GET", target, FakeAnswer::json(value));
}

// Removes the standing answer only; queued one-time answers for the key remain.
void FakeLeagueClient::forget(const std::string &method, const std::string &target) {
  std::lock_guard guard(impl_->lock);
  impl_->answers.erase({method, target});
}

void FakeLeagueClient::answerOnce(const std::string &method, const std::string &target,
                                  FakeAnswer answer, std::size_t skip) {
  std::lock_guard guard(impl_->lock);
  impl_->onceAnswers[{method, target}].push_back(Impl::Pending{skip, std::move(answer)});
}

// Handlers stay until the server is destroyed and run on its io thread, so whatever they capture
// must live that long and be guarded against the test's thread.
void FakeLeagueClient::handle(Handler handler) {
  std::lock_guard guard(impl_->lock);
  impl_->handlers.push_back(std::move(handler));
}

std::vector<RecordedRequest> FakeLeagueClient::requests() const {
  std::lock_guard guard(impl_->lock);
  return impl_->requests;
}

std::vector<std::string> FakeLeagueClient::receivedTexts() const {
  std::lock_guard guard(impl_->lock);
  return impl_->received;
}

std::vector<std::vector<std::string>> FakeLeagueClient::handshakeHeaders() const {
  std::lock_guard guard(impl_->lock);
  return impl_->handshakes;
}

// Returns once the text is queued for each subscribed session, not once it is sent. The targets
// are collected under the lock and sent to after it is released.
void FakeLeagueClient::pushText(const std::string &name, const std::string &text) {
  Impl *impl = impl_.get();
  impl->runOnIo([impl, name, text] {
    std::vector<std::shared_ptr<WsSession>> targets;
    {
      std::lock_guard guard(impl->lock);
      for (const auto &session : impl->sessions)
        if (session->subscriptions.count(name)) targets.push_back(session);
    }
    for (const auto &session : targets)
      impl->send(session, Outgoing{Outgoing::Kind::Text, text});
  });
}

void FakeLeagueClient::push(const std::string &name, const std::string &uri,
                            const std::string &eventType, const Json &data) {
  Json payload{{"data", data}, {"eventType", eventType}, {"uri", uri}};
  // The event travels as [8, name, payload], with the uri and event type inside the payload.
  pushText(name, dumpJson(Json::array({8, name, payload})));
}

// True as soon as at least `count` open sessions subscribe to the name, false on timeout. It must
// not be called on the io thread, which is the one that records subscriptions.
bool FakeLeagueClient::waitForSubscribers(const std::string &name, std::size_t count,
                                          std::chrono::milliseconds timeout) const {
  std::unique_lock guard(impl_->lock);
  return impl_->changed.wait_for(guard, timeout, [&] {
    std::size_t n = 0;
    for (const auto &session : impl_->sessions)
      n += session->subscriptions.count(name);
    return n >= count;
  });
}

// Frozen and hung sessions count as open until their connection ends.
std::size_t FakeLeagueClient::openWebSockets() const {
  std::lock_guard guard(impl_->lock);
  return impl_->sessions.size();
}

// Never goes down, so a reconnect shows even when the number of open sockets is unchanged.
std::size_t FakeLeagueClient::acceptedWebSockets() const {
  std::lock_guard guard(impl_->lock);
  return impl_->accepted;
}

void FakeLeagueClient::breakWebSockets() {
  Impl *impl = impl_.get();
  // A text frame with all three reserved bits set, which no extension was agreed for.
  const std::string frame{static_cast<char>(0xF1), static_cast<char>(0x01), 'x'};
  impl->runOnIo([impl, frame] {
    std::lock_guard guard(impl->lock);
    for (const auto &session : impl->sessions)
      impl->send(session, Outgoing{Outgoing::Kind::Raw, frame});
  });
}

// With a close frame the sessions end through the closing handshake; without one the TCP
// connection is cut at once. Either way a session leaves `sessions` when its read fails, which can
// be after this returns.
void FakeLeagueClient::dropWebSockets(bool closeFrame) {
  Impl *impl = impl_.get();
  impl->runOnIo([impl, closeFrame] {
    std::vector<std::shared_ptr<WsSession>> targets;
    {
      std::lock_guard guard(impl->lock);
      targets.assign(impl->sessions.begin(), impl->sessions.end());
    }
    for (const auto &session : targets) {
      if (session->frozen) continue;
      if (!closeFrame) {
        session->open = false;
        beast::error_code ignored;
        beast::get_lowest_layer(session->ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(session->ws).close();
        continue;
      }
      // Through the writer, so the close frame never interleaves with an event being sent.
      session->outbox.push_back(Outgoing{Outgoing::Kind::Close, {}});
      if (!session->writing) {
        session->writing = true;
        asio::co_spawn(impl->io, impl->writer(session), asio::detached);
      }
    }
  });
}

void FakeLeagueClient::freezeWebSockets() {
  Impl *impl = impl_.get();
  impl->runOnIo([impl] {
    std::lock_guard guard(impl->lock);
    for (const auto &session : impl->sessions) {
      if (session->frozen) continue;
      // Set before the cancelled read resumes, since its error handling looks at this flag to
      // decide between draining and dropping the session.
      session->frozen = true;
      session->outbox.clear();
      beast::error_code ignored;
      beast::get_lowest_layer(session->ws).socket().cancel(ignored);
    }
  });
}

void FakeLeagueClient::overrideAnswers(std::optional<FakeAnswer> answer) {
  std::lock_guard guard(impl_->lock);
  impl_->override = std::move(answer);
  // Changed under the same lock as the override. Clearing it counts as well, which releases
  // requests that are being stalled.
  ++impl_->overrideGeneration;
}

// May be called repeatedly; later calls find `stopped` set and do nothing. The io thread keeps
// running until the destructor, so recorded requests and texts can still be read and pushes simply
// find no session.
void FakeLeagueClient::stop() {
  Impl *impl = impl_.get();
  impl->runOnIo([impl] {
    if (impl->stopped) return;
    impl->stopped = true;
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    for (auto &weak : impl->connections) {
      if (auto stream = weak.lock()) beast::get_lowest_layer(*stream).close();
    }
    impl->connections.clear();
    std::lock_guard guard(impl->lock);
    for (const auto &session : impl->sessions) {
      session->open = false;
      beast::get_lowest_layer(session->ws).close();
    }
    impl->sessions.clear();
    impl->changed.notify_all();
  });
}

} // namespace dravine::test
