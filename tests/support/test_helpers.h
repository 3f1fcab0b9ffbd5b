// The helpers every host test shares: one time-out, a temporary folder, the log lines, a stand-in
// for the UI thread, a coroutine run to its end, and a League Client process as listed.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge.h"
#include "common/log.h"
#include "platform/platform.h"

namespace dravine::test {

// How long a test waits for what must come: far past what a loaded machine under the
// sanitizers needs, and only ever spent when the test fails.
inline constexpr std::chrono::seconds kTestTimeout{30};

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
  bool waitFor(const std::string &text, std::chrono::milliseconds timeout = kTestTimeout) {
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
                       std::chrono::milliseconds timeout = kTestTimeout) {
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

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("dravine-test-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path &path() const { return path_; }
  void write(const std::string &name, const std::string &text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

private:
  std::filesystem::path path_;
};

class RecordingEmitter : public StateEmitter {
public:
  void emitState(const BridgeState &state) override {
    if (onEmit) onEmit(state);
    std::lock_guard lock(mutex);
    states.push_back(state);
  }
  void emitHistoryUpdated() override { ++history; }
  void emitAccountUpdated() override { ++account; }
  // Runs first on every state event; a test may throw from it.
  std::function<void(const BridgeState &)> onEmit;
  std::mutex mutex;
  std::vector<BridgeState> states;
  int history = 0;
  int account = 0;
};

// A stand-in for the UI thread: posted work runs when the test drains it.
struct UiQueue {
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<std::function<void()>> work;
  void post(std::function<void()> f) {
    std::lock_guard lock(mutex);
    work.push_back(std::move(f));
    ready.notify_all();
  }
  // Runs the first work posted, waiting for it; false when none came in time.
  bool drainOne() {
    std::unique_lock lock(mutex);
    if (!ready.wait_for(lock, kTestTimeout, [&] { return !work.empty(); })) return false;
    auto f = std::move(work.front());
    work.erase(work.begin());
    lock.unlock();
    f();
    return true;
  }
};

} // namespace dravine::test
