// The async runtime: worker threads for tasks and timers, and a pool for blocking work; the
// one way to start a task, to sleep in one and to await an operation without exceptions.
#pragma once
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/log.h"

namespace dravine {

class Runtime {
public:
  explicit Runtime(unsigned workers = 2, unsigned blockingThreads = 2);
  ~Runtime();
  Runtime(const Runtime &) = delete;
  Runtime &operator=(const Runtime &) = delete;

  boost::asio::any_io_executor executor() { return io_.get_executor(); }
  boost::asio::thread_pool::executor_type blockingExecutor() { return blocking_.get_executor(); }
  // Ends every task; pending work is dropped.
  void stop();

private:
  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
  boost::asio::thread_pool blocking_;
  std::vector<std::thread> workers_;
  bool stopped_ = false;
};

// Awaits an operation's outcome as a tuple that starts with its error code, so a failure is
// a value to test and never an exception.
inline constexpr auto kNothrowAwaitable = boost::asio::as_tuple(boost::asio::use_awaitable);

// Starts a task nobody awaits. An exception that escapes it is logged under the area with the
// task's name ("lcu: event loop ended (…)"), never lost.
void startTask(boost::asio::any_io_executor executor, LogArea area, std::string name,
               boost::asio::awaitable<void> task);

// Waits on the running task's executor; a cancelled wait ends early and quietly.
boost::asio::awaitable<void> sleepFor(std::chrono::steady_clock::duration delay);

} // namespace dravine
