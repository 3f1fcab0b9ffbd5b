// The soak's League Client: our fake client under the real client's process name, with a
// match history, whose game flow phase and faults the soak driver sets one command at a time
// on standard input. Every command is answered with one line on standard output once it is
// done, so the driver knows when each fault began and ended.
//
// Phases are "Soak-N" with N rising: the host logs every phase it applies, so the driver can
// tell the client's truth from what the host believes and spot an event applied out of order.
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "common/json.h"
#include "fake_journal_model.h"
#include "fake_league_client.h"
#include "lcu/discovery.h"
#include "simulated_season.h"

namespace {

using dravine::Json;
using dravine::test::FakeAnswer;
using dravine::test::FakeJournalModel;
using dravine::test::FakeLeagueClient;
using dravine::test::SimulatedSeason;

constexpr const char *kPhaseEvent = "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase";
constexpr const char *kPhasePath = "/lol-gameflow/v1/gameflow-phase";
constexpr const char *kUsage =
    "usage: soak-client --app-port=PORT --remoting-auth-token=TOKEN --phase=N\n"
    "Commands, one a line: phase N | burst FIRST COUNT | big N BYTES | override 500|401|stall|off\n"
    "| drop close|abrupt | freeze | subscribed | sockets | quit\n";

std::string phaseText(long long n) { return "Soak-" + std::to_string(n); }

// The event of phase N as one text frame of exactly `bytes` bytes (when that is long enough),
// padded in its unused "uri".
std::string paddedPhaseFrame(long long n, std::size_t bytes) {
  auto frame = [&](const std::string &uri) {
    Json payload{{"data", phaseText(n)}, {"eventType", "Update"}, {"uri", uri}};
    return dravine::dumpJson(Json::array({8, kPhaseEvent, payload}));
  };
  const std::string bare = frame(kPhasePath);
  if (bare.size() >= bytes) return bare;
  return frame(std::string(kPhasePath) + "?" + std::string(bytes - bare.size() - 1, 'x'));
}

class Client {
public:
  Client(FakeLeagueClient &fake) : fake_(fake) {}

  void setPhase(long long n) {
    fake_.answerJson(kPhasePath, phaseText(n));
    fake_.push(kPhaseEvent, kPhasePath, "Update", phaseText(n));
  }

  // 1,000 events a second, each the new truth as it goes out.
  void burst(long long first, long long count) {
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < count; ++i) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(i));
      setPhase(first + i);
    }
  }

  void big(long long n, std::size_t bytes) {
    fake_.answerJson(kPhasePath, phaseText(n));
    fake_.pushText(kPhaseEvent, paddedPhaseFrame(n, bytes));
  }

  bool override(const std::string &kind) {
    if (kind == "off") {
      fake_.overrideAnswers(std::nullopt);
    } else if (kind == "500") {
      fake_.overrideAnswers(FakeAnswer::json(Json{{"httpStatus", 500}}, 500));
    } else if (kind == "401") {
      fake_.overrideAnswers(FakeAnswer::json(Json{{"httpStatus", 401}}, 401));
    } else if (kind == "stall") {
      // Longer than every time-out the host has for the client.
      FakeAnswer stalled = FakeAnswer::json(Json{{"httpStatus", 503}}, 503);
      stalled.delay = std::chrono::seconds(60);
      fake_.overrideAnswers(stalled);
    } else {
      return false;
    }
    return true;
  }

private:
  FakeLeagueClient &fake_;
};

} // namespace

int main(int argc, char **argv) {
  std::optional<std::uint16_t> port;
  std::optional<std::string> token;
  long long phase = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.starts_with(dravine::lcu::kPortArgument))
      port = dravine::lcu::parsePort(arg.substr(dravine::lcu::kPortArgument.size()));
    else if (arg.starts_with(dravine::lcu::kPasswordArgument))
      token = arg.substr(dravine::lcu::kPasswordArgument.size());
    else if (arg.starts_with("--phase="))
      phase = std::stoll(arg.substr(8));
  }
  if (!port || !token) {
    std::cerr << kUsage;
    return 2;
  }

  FakeLeagueClient::Options options;
  options.port = *port;
  options.password = *token;
  FakeLeagueClient fake(options);
  fake.answerJson("/riotclient/region-locale", Json{{"locale", "en_US"}, {"region", "EUW"}});
  FakeJournalModel journal(fake);
  SimulatedSeason season(journal, 18);
  season.playEarlierGames(24, std::chrono::system_clock::now());
  Client client(fake);
  fake.answerJson(kPhasePath, phaseText(phase));
  std::cout << "ready " << fake.port() << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    bool ok = true;
    std::string reply;
    if (command == "phase") {
      long long n = 0;
      ok = static_cast<bool>(in >> n);
      if (ok) client.setPhase(n);
    } else if (command == "burst") {
      long long first = 0, count = 0;
      ok = static_cast<bool>(in >> first >> count);
      if (ok) client.burst(first, count);
    } else if (command == "big") {
      long long n = 0;
      std::size_t bytes = 0;
      ok = static_cast<bool>(in >> n >> bytes);
      if (ok) client.big(n, bytes);
    } else if (command == "override") {
      std::string kind;
      in >> kind;
      ok = client.override(kind);
    } else if (command == "drop") {
      std::string how;
      in >> how;
      ok = how == "close" || how == "abrupt";
      if (ok) fake.dropWebSockets(how == "close");
    } else if (command == "freeze") {
      fake.freezeWebSockets();
    } else if (command == "subscribed") {
      ok = fake.waitForSubscribers(kPhaseEvent, 1, std::chrono::seconds(10));
    } else if (command == "sockets") {
      reply =
          std::to_string(fake.openWebSockets()) + " " + std::to_string(fake.acceptedWebSockets());
    } else if (command == "quit") {
      std::cout << "ok" << std::endl;
      break;
    } else {
      ok = false;
    }
    std::cout << (ok ? "ok" : "error") << (reply.empty() ? "" : " " + reply) << std::endl;
  }
  return 0;
}
