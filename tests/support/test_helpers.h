// Small helpers for the connector's tests: run a coroutine to its end, read the log lines.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/log.h"
#include "platform/platform.h"

namespace dravine::test {

template <class T> T runSync(boost::asio::awaitable<T> task) {
  boost::asio::io_context io;
  std::optional<T> result;
  std::exception_ptr failure;
  boost::asio::co_spawn(
      io, [&]() -> boost::asio::awaitable<void> { result.emplace(co_await std::move(task)); },
      [&](std::exception_ptr e) { failure = e; });
  io.run();
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

// Collects the text of every host log line (without the "[bridge HH:MM:SS] " prefix) while
// it lives.
class LogCapture {
public:
  LogCapture() {
    setLogSinkForTests([this](std::string_view line) {
      std::string text(line);
      if (auto cut = text.find("] "); cut != std::string::npos) text.erase(0, cut + 2);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      std::lock_guard guard(lock_);
      raw_.emplace_back(line);
      lines_.push_back(std::move(text));
      changed_.notify_all();
    });
  }
  ~LogCapture() { setLogSinkForTests({}); }

  std::vector<std::string> lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }
  // The lines as written, with their "[tag HH:MM:SS] " prefix and line break.
  std::vector<std::string> rawLines() const {
    std::lock_guard guard(lock_);
    return raw_;
  }
  bool waitFor(const std::string &text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, timeout, [&] {
      for (const auto &line : lines_)
        if (line == text) return true;
      return false;
    });
  }

private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::vector<std::string> raw_;
};

// Polls until the condition holds or the time is up.
inline bool eventually(const std::function<bool()> &condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A League Client process as the process list shows it.
inline platform::ProcessInfo clientProcess(std::vector<std::string> arguments,
                                           std::optional<std::filesystem::path> folder = {},
                                           std::string name = "LeagueClientUx.exe") {
  arguments.insert(arguments.begin(), name);
  return platform::ProcessInfo{std::move(name), std::move(folder), std::move(arguments)};
}

} // namespace dravine::test
