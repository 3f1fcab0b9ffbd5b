// The game simulator: our fake game as a program. It serves the Live Client Data API on
// 127.0.0.1 (port 2999 unless told) while a game runs, as the game itself does, and plays the
// game of game.json: loading without game data, then the game with items bought and levels
// rising, its GameEnd, and the port closing.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_game.h"
#include "game_replay.h"
#include "game_window.h"
#include "lcu/client.h"
#include "lcu/discovery.h"
#include "lcu/requests.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace {

using dravine::Json;
using dravine::test::FakeGame;
using dravine::test::GameReplay;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr const char *kUsage =
    "usage: game-sim [--port=PORT] [--now] [--loop] [--length=SECONDS] [--loading=SECONDS]\n"
    "                [--window] [--fullscreen] [--practice]\n"
    "Serves the game's Live Client Data API on https://127.0.0.1:PORT (2999 unless given) under\n"
    "the test root while a game runs: answers without game data while it loads, then the game\n"
    "with items bought and levels rising, its GameEnd, and then the port closes.\n"
    "A game starts when the League Client simulator's game flow reaches InProgress (with the\n"
    "champions of its champion select) and ends when the game flow moves on; --now starts one\n"
    "at once instead, --loop another one after each.\n"
    "--length: real seconds from the end of loading to the game's end (default 90); the game\n"
    "clock runs that much faster. --loading: seconds of loading (default 4).\n"
    "--window: while a game runs, a window titled \"League of Legends (TM) Client\" stands for it\n"
    "(Ctrl+Shift+V over it shows Dravine's overlay); --fullscreen makes it cover the screen.\n"
    "Every second game the player is on the other side (CHAOS, team 200). --practice plays the\n"
    "practice tool instead: the player and one bot.\n"
    "Players are named as the game names them: the active player \"Name#TAG\", the list of\n"
    "players \"Name\" beside the Riot ID's parts.\n"
    "Standard input takes the commands start, end and close.\n";

constexpr double kEndScreenSeconds = 4;
constexpr double kPauseBetweenGames = 6;

std::atomic<bool> stopping{false};
void onSignal(int) { stopping = true; }

// From several threads: the server's, the window's and the main one.
void say(const std::string &text) {
  static std::mutex lock;
  std::lock_guard guard(lock);
  std::cout << "game-sim: " << text << std::endl;
}

struct Options {
  std::uint16_t port = 2999;
  bool now = false;
  bool loop = false;
  bool window = false;
  bool fullscreen = false;
  bool practice = false;
  double length = 90;
  double loading = 4;
};

std::optional<Options> parse(int argc, char **argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto number = [&](std::string_view prefix) -> std::optional<double> {
      try {
        double value = std::stod(arg.substr(prefix.size()));
        return value >= 0 ? std::optional(value) : std::nullopt;
      } catch (const std::exception &) {
        return std::nullopt;
      }
    };
    if (arg.starts_with("--port=")) {
      auto port = dravine::lcu::parsePort(arg.substr(7));
      if (!port || *port == 0) return std::nullopt;
      options.port = *port;
    } else if (arg == "--now") {
      options.now = true;
    } else if (arg == "--loop") {
      options.loop = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--fullscreen") {
      options.window = options.fullscreen = true;
    } else if (arg == "--practice") {
      options.practice = true;
    } else if (arg.starts_with("--length=")) {
      auto value = number("--length=");
      if (!value || *value < 1) return std::nullopt;
      options.length = *value;
    } else if (arg.starts_with("--loading=")) {
      auto value = number("--loading=");
      if (!value) return std::nullopt;
      options.loading = *value;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// What the game is asked to do, from standard input and from the client's game flow.
struct Commands {
  enum class Kind { Start, End, Close };
  struct Command {
    Kind kind;
    std::vector<std::int64_t> champions; // for Start: the picks, our side first, by cell
  };
  std::mutex lock;
  std::deque<Command> queue;
  void push(Command command) {
    std::lock_guard guard(lock);
    queue.push_back(std::move(command));
  }
  std::optional<Command> pop() {
    std::lock_guard guard(lock);
    if (queue.empty()) return std::nullopt;
    Command next = std::move(queue.front());
    queue.pop_front();
    return next;
  }
};

void readStandardInput(Commands &commands) {
  std::string line;
  while (!stopping) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 200) <= 0) continue;
    if (!std::getline(std::cin, line)) return;
    if (line == "start") commands.push({Commands::Kind::Start, {}});
    if (line == "end") commands.push({Commands::Kind::End, {}});
    if (line == "close") commands.push({Commands::Kind::Close, {}});
  }
}

std::vector<std::int64_t> picksOf(const Json &session) {
  std::vector<std::int64_t> picks;
  for (const char *team : {"myTeam", "theirTeam"}) {
    if (!session.contains(team) || !session[team].is_array()) continue;
    for (const Json &cell : session[team])
      picks.push_back(cell.is_object() ? cell.value("championId", std::int64_t{0}) : 0);
  }
  return picks;
}

// Follows the League Client (our simulator, under the test root): its champion select gives
// the champions, its InProgress the game.
void followClient(Commands &commands) {
  dravine::lcu::Discovery discovery;
  std::vector<std::string> roots{std::string(dravine::test::testRootPem())};
  std::optional<dravine::lcu::LcuClient> client;
  std::optional<std::string> lastPhase;
  std::vector<std::int64_t> picks;
  while (!stopping) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!client) {
      auto found = dravine::lcu::discoverClient(discovery);
      if (!found) continue;
      client = dravine::lcu::makeClient(*found, roots);
      say("following the League Client on port " + std::to_string(found->port));
    }
    auto phase = dravine::test::runSync(dravine::lcu::readGameflowPhase(*client));
    if (!phase) {
      client.reset(); // gone, or another one: found again
      lastPhase.reset();
      continue;
    }
    if (*phase == "ChampSelect") {
      auto session =
          dravine::test::runSync(dravine::lcu::lcuGet(*client, "/lol-champ-select/v1/session"));
      if (session) picks = picksOf(*session);
    }
    if (*phase != lastPhase) {
      if (*phase == "InProgress") commands.push({Commands::Kind::Start, picks});
      if (lastPhase == "InProgress") commands.push({Commands::Kind::End, {}});
    }
    lastPhase = *phase;
  }
}

std::string clock(double gameTime) {
  const int seconds = static_cast<int>(gameTime);
  std::ostringstream out;
  out << seconds / 60 << ":" << std::setw(2) << std::setfill('0') << seconds % 60;
  return out.str();
}

class Simulation {
public:
  explicit Simulation(Options options) : options_(options) {}

  void start(const std::vector<std::int64_t> &picks) {
    if (phase_ != Phase::Closed) return;
    replay_ = GameReplay::builtIn();
    for (std::size_t i = 0; i < picks.size(); ++i)
      if (picks[i] > 0) replay_.setChampion(i, picks[i]);
    if (options_.practice)
      replay_.makePracticeTool(true);
    else if (++games_ % 2 == 0)
      replay_.playOnChaos();
    try {
      server_.emplace(options_.port);
    } catch (const std::exception &e) {
      say("cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " + e.what());
      return;
    }
    // The first answer that tells of the game's end, for tests that time what follows.
    server_->onRequest([told = std::make_shared<std::atomic<bool>>(false)](
                           const dravine::test::FakeAnswer &answer) {
      if (answer.body.find("\"GameEnd\"") != std::string::npos && !told->exchange(true))
        say("answered with GameEnd");
    });
    if (options_.window)
      window_.emplace(options_.fullscreen, [](int x, int y) {
        say("click at " + std::to_string(x) + "," + std::to_string(y));
      });
    enter(Phase::Loading);
    say("loading, https://127.0.0.1:" + std::to_string(server_->port()) +
        "/liveclientdata/allgamedata answers without game data; you play " +
        replay_.championKey(replay_.localPlayer()));
    show({"Loading..."});
  }

  void end() {
    if (phase_ != Phase::Loading && phase_ != Phase::Running) return;
    const double t = gameTime();
    server_->serveGameData(replay_.allGameData(t, true));
    enter(Phase::Ended);
    say("game over at " + clock(t) + " (GameEnd)");
    show({"Victory", clock(t)});
  }

  void close() {
    if (phase_ == Phase::Closed) return;
    server_.reset();
    window_.reset();
    enter(Phase::Closed);
    closedAt_ = Clock::now();
    say("closed: nothing listens on port " + std::to_string(options_.port));
  }

  // Moves the game on; called a few times a second.
  void step() {
    const double inPhase = Seconds(Clock::now() - since_).count();
    switch (phase_) {
    case Phase::Closed:
      if (options_.now &&
          (!played_ ||
           (options_.loop && Seconds(Clock::now() - closedAt_).count() >= kPauseBetweenGames)))
        start({});
      return;
    case Phase::Loading:
      if (inPhase >= options_.loading) {
        enter(Phase::Running);
        say("in game");
      }
      return;
    case Phase::Running: {
      const double t = gameTime();
      if (t >= replay_.length()) return end();
      server_->serveGameData(replay_.allGameData(t, false));
      show({"Simulated game  " + clock(t),
            "Ctrl+Shift+V toggles Dravine's overlay over this window", "Hold Tab to click it"});
      return;
    }
    case Phase::Ended:
      if (inPhase >= kEndScreenSeconds) close();
      return;
    }
  }

private:
  enum class Phase { Closed, Loading, Running, Ended };
  void enter(Phase phase) {
    phase_ = phase;
    since_ = Clock::now();
    if (phase == Phase::Loading) played_ = true;
  }
  double gameTime() const {
    if (phase_ != Phase::Running) return 0;
    return Seconds(Clock::now() - since_).count() * replay_.length() / options_.length;
  }
  void show(std::vector<std::string> lines) {
    if (window_) window_->setLines(std::move(lines));
  }

  Options options_;
  GameReplay replay_ = GameReplay::builtIn();
  Phase phase_ = Phase::Closed;
  Clock::time_point since_ = Clock::now();
  Clock::time_point closedAt_ = Clock::now();
  bool played_ = false;
  int games_ = 0;
  std::optional<FakeGame> server_;
  std::optional<dravine::gamesim::GameWindow> window_;
};

} // namespace

int main(int argc, char **argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGPIPE, SIG_IGN);

  Commands commands;
  std::thread input([&] { readStandardInput(commands); });
  std::thread follower;
  if (!options->now) follower = std::thread([&] { followClient(commands); });
  say(options->now ? "playing a game now"
                   : "waiting for the League Client simulator's game to start");

  Simulation simulation(*options);
  while (!stopping) {
    while (auto command = commands.pop()) {
      switch (command->kind) {
      case Commands::Kind::Start:
        simulation.start(command->champions);
        break;
      case Commands::Kind::End:
        simulation.end();
        break;
      case Commands::Kind::Close:
        simulation.close();
        break;
      }
    }
    simulation.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  simulation.close();
  input.join();
  if (follower.joinable()) follower.join();
  say("stopped");
  return 0;
}
