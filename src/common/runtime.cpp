#include "common/runtime.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <exception>

namespace dravine {

Runtime::Runtime(unsigned workers, unsigned blockingThreads)
    : guard_(io_.get_executor()), blocking_(blockingThreads) {
  for (unsigned i = 0; i < workers; ++i)
    workers_.emplace_back([this] { io_.run(); });
}

Runtime::~Runtime() { stop(); }

void Runtime::stop() {
  if (stopped_) return;
  stopped_ = true;
  guard_.reset();
  io_.stop();
  blocking_.stop();
  for (std::thread &t : workers_)
    t.join();
  blocking_.join();
}

void startTask(boost::asio::any_io_executor executor, LogArea area, std::string name,
               boost::asio::awaitable<void> task) {
  boost::asio::co_spawn(std::move(executor), std::move(task),
                        [area, name = std::move(name)](std::exception_ptr escaped) {
                          if (!escaped) return;
                          try {
                            std::rethrow_exception(escaped);
                          } catch (...) {
                            hostLog(area, name + " ended (" + caughtException().text() + ")");
                          }
                        });
}

boost::asio::awaitable<void> sleepFor(std::chrono::steady_clock::duration delay) {
  boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, delay);
  co_await timer.async_wait(kNothrowAwaitable);
}

} // namespace dravine
