// The League Client simulator: our fake League Client as a process named like the real one
// (so Dravine's own discovery finds it), playing a scenario of phases, sessions and events.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_client_model.h"
#include "fake_journal_model.h"
#include "fake_league_client.h"
#include "fake_roster_model.h"
#include "lcu/discovery.h"
#include "lcu/events.h"
#include "platform/platform.h"
#include "ranked_game.inc"
#include "scenario_player.h"
#include "simulated_season.h"

namespace {

using dravine::Json;
using dravine::test::FakeClientModel;
using dravine::test::FakeJournalModel;
using dravine::test::FakeLeagueClient;
using dravine::test::FakeRosterModel;
using dravine::test::ScenarioPlayer;
using dravine::test::SimulatedSeason;

// Runs in two stages, as a process name can be had only by starting under it. The first run fills
// in a port and a token and replaces itself by a copy with the client's name; that copy parses the
// arguments again, reads the scenario and opens the fake client's server. The match history,
// season and roster models are built on that server, and a hook called before the scenario's steps
// keeps them in line with the phases. After the scenario the process goes on answering until a
// signal sets the stopping flag.
constexpr const char *kProcessName = "LeagueClientUx.exe";
constexpr std::uint32_t kSeasonSeed = 16;
constexpr int kEarlierGames = 24;
constexpr const char *kUsage =
    "usage: lcu-sim [--app-port=PORT] [--remoting-auth-token=TOKEN] [--scenario=FILE] [--speed=X] "
    "[--loop]\n"
    "Runs a simulated League Client on 127.0.0.1 as a process named LeagueClientUx.exe and plays\n"
    "the scenario (the built-in ranked game unless FILE is given) once a client subscribes to its\n"
    "events. At the local player's ban and pick it waits for a hover and a lock in from Dravine;\n"
    "rune pages, summoner spells and item sets can be imported at any time of champion select.\n"
    "Its match history starts with earlier games and gains a game, with the LP it won or lost,\n"
    "at every end of game.\n"
    "--speed divides every wait; --loop plays the scenario again and again.\n";

std::atomic<bool> stopping{false};

void say(const std::string &text) { std::cout << "lcu-sim: " << text << std::endl; }

struct Options {
  // Kept as text, since the first run just passes it on; the copy checks it before it listens.
  std::optional<std::string> port;
  std::optional<std::string> token;
  std::optional<std::string> scenarioFile;
  double speed = 1.0;
  bool loop = false;
  std::vector<std::string> passOn; // everything but port and token, for the re-executed copy
};

std::optional<Options> parse(int argc, char **argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string_view prefix) { return arg.substr(prefix.size()); };
    if (arg.starts_with(dravine::lcu::kPortArgument)) {
      options.port = value(dravine::lcu::kPortArgument);
      continue;
    }
    if (arg.starts_with(dravine::lcu::kPasswordArgument)) {
      options.token = value(dravine::lcu::kPasswordArgument);
      continue;
    }
    // Recorded before it is checked, which does no harm: an unknown argument makes the whole parse
    // fail.
    options.passOn.push_back(arg);
    if (arg.starts_with("--scenario=")) {
      options.scenarioFile = value("--scenario=");
    } else if (arg.starts_with("--speed=")) {
      try {
        options.speed = std::stod(value("--speed="));
      } catch (const std::exception &) {
        return std::nullopt;
      }
      // Written as a negation so that NaN is refused along with zero and negative values. The
      // waits are divided by the speed, so zero cannot stand.
      if (!(options.speed > 0)) return std::nullopt;
    } else if (arg == "--loop") {
      options.loop = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Binds to port 0, left so by the zeroed address, and asks the system which port it chose. The
// socket is closed again, so the port is free at that moment but not reserved; the server binds it
// later and reports a failure.
std::optional<std::uint16_t> freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  std::optional<std::uint16_t> port;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// 16 bytes are 128 bits, which at 6 bits a character make 22 characters; the length macro also
// counts the closing zero. The URL-safe alphabet without padding keeps "/", "+" and "=" out of the
// argument. Needs sodium_init to have run.
std::string randomToken() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return text;
}

// The client's process is found by its name: run again under that name, with a port and a
// token filled in when they were not given.
int execAsClient(const Options &options) {
  auto port = options.port ? std::optional(*options.port) : std::optional<std::string>();
  if (!port) {
    auto free = freePort();
    if (!free) {
      say("no free port");
      return 1;
    }
    port = std::to_string(*free);
  }
  // The first entry becomes the copy's argv[0], the name that main compares.
  std::vector<std::string> args = {kProcessName, std::string(dravine::lcu::kPortArgument) + *port,
                                   std::string(dravine::lcu::kPasswordArgument) +
                                       options.token.value_or(randomToken())};
  args.insert(args.end(), options.passOn.begin(), options.passOn.end());
  std::vector<char *> argv;
  // These pointers lead into the strings of args, which must not change from here until the exec.
  for (auto &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  // Starts this same binary whatever name or path it was called by, and keeps the process id. It
  // returns only on failure, so the lines after it are the error path.
  execv("/proc/self/exe", argv.data());
  std::perror("lcu-sim: exec");
  return 1;
}

void onSignal(int) { stopping = true; }

} // namespace

int main(int argc, char **argv) {
  // Comes before anything that needs random bytes, such as the token made for the copy.
  if (sodium_init() < 0) return 1;
  auto options = parse(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  // The copy has the name, a port and a token, so it passes this test and the exec happens once.
  // Giving both arguments by hand does not skip it, as the name is still missing.
  if (dravine::platform::programBaseName(argv[0]) != kProcessName || !options->port ||
      !options->token)
    return execAsClient(*options);

  std::string text = kRankedGameScenario;
  if (options->scenarioFile) {
    std::ifstream in(*options->scenarioFile);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Catches a file that could not be opened. An empty one gets past here and is refused below,
    // as empty text is no JSON object.
    if (!in) {
      say("cannot read " + *options->scenarioFile);
      return 1;
    }
    text = buffer.str();
  }
  // Told not to throw, the parser returns a discarded value for bad text, which is not an object.
  // That test has to come first, because looking up "steps" in some other kind of value would
  // throw.
  Json scenario = Json::parse(text, nullptr, false);
  if (!scenario.is_object() || !scenario["steps"].is_array()) {
    say("the scenario needs an object with a list \"steps\"");
    return 1;
  }
  auto port = dravine::lcu::parsePort(*options->port);
  if (!port) {
    say("invalid port " + *options->port);
    return 2;
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // Declared outside the try block so that it lives on after it. The models below are built on it,
  // and being declared later they are destroyed first.
  std::unique_ptr<FakeLeagueClient> client;
  try {
    FakeLeagueClient::Options serverOptions;
    serverOptions.password = *options->token;
    serverOptions.port = *port;
    client = std::make_unique<FakeLeagueClient>(serverOptions);
  } catch (const std::exception &e) {
    say(std::string("cannot listen on 127.0.0.1:") + *options->port + ": " + e.what());
    return 1;
  }
  say("League Client simulator on https://127.0.0.1:" + std::to_string(client->port()) + " (pid " +
      std::to_string(getpid()) + "); waiting for a client to subscribe");

  FakeClientModel model(*client);
  ScenarioPlayer player(*client, model, options->speed, say, stopping);
  player.setUpClient(scenario);
  // The player's match history and standing: earlier games, then one more at each end of game.
  FakeJournalModel journal(*client);
  SimulatedSeason season(journal, kSeasonSeed);
  // Done before the scenario plays, so the history is already filled when its first step comes.
  season.playEarlierGames(kEarlierGames, std::chrono::system_clock::now());
  // Who is in each game, once it has left champion select.
  FakeRosterModel roster(*client, [&] { return journal.rankedQueues(); });
  // Each level has a fallback, so a scenario without a client or summoner still gives a player,
  // "Simulated#SIM".
  const Json summoner = scenario.value("client", Json::object()).value("summoner", Json::object());
  const std::string selfPuuid = summoner.value("puuid", std::string("sim-puuid-self"));
  const std::string selfRiotId =
      summoner.value("gameName", std::string("Simulated")) + "#" + summoner.value("tagLine", "SIM");
  // The hook holds the models by reference, so they must outlive the playing. A step without a
  // phase gives null here and changes nothing.
  player.beforeStep([&](const Json &step) {
    const Json phase = step.value("phase", Json());
    if (phase == "InProgress") {
      // Has to come before the id is read below, which is that of the game started here.
      season.startGame(model.session());
      // The game-flow session names the game by the id its match history entry will have.
      Json session = model.session();
      if (session.is_object()) session["gameId"] = season.currentGameId();
      roster.startGame(session, selfPuuid, selfRiotId);
    } else if (phase.is_string()) {
      roster.setPhase(phase.get<std::string>());
    }
    // A separate test, because EndOfGame has also gone to the roster through the branch above.
    if (phase == "EndOfGame") season.finishGame(std::chrono::system_clock::now());
  });
  // Plays at least once. Repeats share the same season and journal, so the history goes on growing
  // from round to round.
  do {
    player.play(scenario);
  } while (options->loop && !stopping);

  if (!stopping) say("scenario done; still running (Ctrl+C ends)");
  // Keeps the server up after the last step, so that the client's final state can still be read.
  while (!stopping)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // What Dravine changed in the client, for the player or a test to check.
  for (const auto &request : client->requests())
    if (request.method != "GET") say("changed: " + request.method + " " + request.target);
  say("stopped");
  return 0;
}
