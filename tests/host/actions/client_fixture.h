// The client commands against our fake League Client and its model of the client's data.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <string>
#include <vector>

#include "actions/commands.h"
#include "fake_client_model.h"
#include "fake_league_client.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::test {

inline constexpr const char *kPhasePath = "/lol-gameflow/v1/gameflow-phase";
inline constexpr const char *kSessionPath = "/lol-champ-select/v1/session";

inline Json action(std::int64_t id, std::int64_t actor, const char *type, std::int64_t champion,
                   bool completed, bool inProgress) {
  return Json{{"id", id},
              {"actorCellId", actor},
              {"championId", champion},
              {"completed", completed},
              {"isAllyAction", actor < 5},
              {"isInProgress", inProgress},
              {"type", type}};
}

// Ten players; the local player has cell 2. `actions` are the session's action groups.
inline Json sessionWith(Json actions) {
  Json myTeam = Json::array(), theirTeam = Json::array();
  for (int cell = 0; cell < 10; ++cell) {
    Json member{{"cellId", cell}, {"championId", 0}, {"championPickIntent", 0},
                {"spell1Id", 4},  {"spell2Id", 12},  {"summonerId", 1000 + cell}};
    (cell < 5 ? myTeam : theirTeam).push_back(member);
  }
  return Json{{"localPlayerCellId", 2},
              {"myTeam", myTeam},
              {"theirTeam", theirTeam},
              {"actions", std::move(actions)},
              {"bans", {{"myTeamBans", Json::array()}, {"theirTeamBans", Json::array()}}},
              {"timer", {{"phase", "BAN_PICK"}}}};
}

// The error text the page would receive, or "(success)".
template <class T> std::string errorText(const Result<T> &result) {
  return result ? "(success)" : result.error().text();
}

class ClientCommandsTest : public ::testing::Test {
protected:
  void SetUp() override { fake.answerJson(kPhasePath, "ChampSelect"); }

  // The fake client as discovery finds it; waits of 1 ms.
  actions::ClientAccess access() {
    actions::ClientAccess access;
    access.environment.discovery.listProcesses = [this] {
      std::vector<platform::ProcessInfo> list;
      if (clientRunning)
        list.push_back(clientProcess({"--app-port=" + std::to_string(fake.port()),
                                      "--remoting-auth-token=" + fake.password()}));
      return std::optional(list);
    };
    access.environment.discovery.fixedLockfile = "/nonexistent/dravine/lockfile";
    access.environment.trustedRoots = {std::string(testRootPem())};
    access.environment.requestTimeout = requestTimeout;
    access.actionPollDelay = std::chrono::milliseconds(1);
    return access;
  }

  // Every request as "METHOD target", in order.
  std::vector<std::string> requestLines() const {
    std::vector<std::string> lines;
    for (const RecordedRequest &request : fake.requests())
      lines.push_back(request.method + " " + request.target);
    return lines;
  }
  // The requests that could change something in the client.
  std::vector<RecordedRequest> changes() const {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest &request : fake.requests())
      if (request.method != "GET") found.push_back(request);
    return found;
  }

  FakeLeagueClient fake;
  FakeClientModel model{fake};
  LogCapture log;
  std::atomic<bool> clientRunning{true};
  std::chrono::milliseconds requestTimeout{5000};
};

} // namespace dravine::test
