#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bridge/bridge.h"

namespace dravine::test {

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
  void drainOne() {
    std::unique_lock lock(mutex);
    ready.wait_for(lock, std::chrono::seconds(5), [&] { return !work.empty(); });
    ASSERT_FALSE(work.empty());
    auto f = std::move(work.front());
    work.erase(work.begin());
    lock.unlock();
    f();
  }
};

} // namespace dravine::test
