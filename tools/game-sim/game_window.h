// A plain X11 window titled as the game's own, standing in for the game while it runs: the
// overlay watcher looks for exactly this title in front.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dravine::gamesim {

class GameWindow {
public:
  using OnClick = std::function<void(int rootX, int rootY)>;
  // Opens the window on a thread of its own, covering the screen when `fullscreen`, as the game
  // usually does; nothing happens without a display.
  GameWindow(bool fullscreen, OnClick onClick);
  ~GameWindow();
  GameWindow(const GameWindow &) = delete;
  GameWindow &operator=(const GameWindow &) = delete;

  // The lines drawn on the window, redrawn at once.
  void setLines(std::vector<std::string> lines);

private:
  void run();

  bool fullscreen_;
  OnClick onClick_;
  std::mutex lock_;
  std::vector<std::string> lines_;
  std::atomic<bool> changed_{true};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

} // namespace dravine::gamesim
