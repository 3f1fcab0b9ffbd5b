#include "scenario_player.h"

#include <chrono>
#include <thread>

#include "lcu/events.h"

namespace dravine::test {

namespace {
constexpr const char *kPhasePath = "/lol-gameflow/v1/gameflow-phase";
constexpr const char *kSessionPath = "/lol-champ-select/v1/session";
} // namespace

ScenarioPlayer::ScenarioPlayer(FakeLeagueClient &client, FakeClientModel &model, double speed,
                               Say say, const std::atomic<bool> &stopping)
    : client_(client), model_(model), speed_(speed), say_(std::move(say)), stopping_(stopping) {}

void ScenarioPlayer::setUpClient(const Json &scenario) {
  const Json data = scenario.value("client", Json::object());
  if (auto summoner = data.find("summoner"); summoner != data.end()) model_.setSummoner(*summoner);
  if (auto pages = data.find("pages"); pages != data.end()) model_.setPages(*pages);
  if (auto owned = data.find("ownedPageCount"); owned != data.end() && owned->is_number_integer())
    model_.setOwnedPageCount(owned->get<std::int64_t>());
  if (auto sets = data.find("itemSets"); sets != data.end() && sets->is_object()) {
    const Json summonerId = data.value("summoner", Json::object()).value("summonerId", Json());
    if (summonerId.is_number_integer()) model_.setItemSets(summonerId.get<std::int64_t>(), *sets);
  }
}

bool ScenarioPlayer::play(const Json &scenario) {
  applyStep(Json{{"answers", scenario.value("start", Json::object())}});
  while (!stopping_ &&
         !client_.waitForSubscribers(lcu::kGameflowPhaseEvent, 1, std::chrono::milliseconds(200))) {
  }
  if (stopping_) return false;
  say_("playing: " + scenario.value("description", std::string("scenario")));
  for (const Json &step : scenario.value("steps", Json::array())) {
    if (!pause(step.value("wait", 0.0))) return false;
    if (step.contains("await")) {
      if (!awaitTurn(step)) return false;
    } else {
      applyStep(step);
    }
  }
  return true;
}

bool ScenarioPlayer::pause(double milliseconds) {
  auto end = std::chrono::steady_clock::now() +
             std::chrono::microseconds(static_cast<long long>(milliseconds * 1000 / speed_));
  while (!stopping_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !stopping_;
}

// The local player's turn: it ends when the player's action is done, or when the time is up.
bool ScenarioPlayer::awaitTurn(const Json &step) {
  const std::string type = step.value("await", std::string("pick"));
  if (auto note = step.find("note"); note != step.end() && note->is_string())
    say_(note->get<std::string>());
  auto end =
      std::chrono::steady_clock::now() +
      std::chrono::microseconds(static_cast<long long>(step.value("timeout", 0.0) * 1000 / speed_));
  while (model_.hasOpenOwnAction(type)) {
    if (stopping_) return false;
    if (std::chrono::steady_clock::now() >= end) {
      model_.expireOwnAction(type, step.value("default", std::int64_t{0}));
      say_("time is up: the " + type + " was locked in for the player");
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  say_("the player locked in the " + type);
  return true;
}

void ScenarioPlayer::applyStep(const Json &step) {
  if (beforeStep_) beforeStep_(step);
  if (auto answers = step.find("answers"); answers != step.end() && answers->is_object()) {
    for (const auto &[path, value] : answers->items()) {
      if (value.is_null())
        client_.forget("GET", path);
      else
        client_.answerJson(path, value);
    }
  }
  if (auto queue = step.find("queueId"); queue != step.end())
    client_.answerJson("/lol-gameflow/v1/session",
                       Json{{"gameData", {{"queue", {{"id", *queue}}}}}});
  auto session = step.find("session");
  auto phase = step.find("phase");
  if (step.value("sessionDeleted", false)) model_.endSession();
  if (phase != step.end()) {
    // The session is in place before the phase says champion select: the first read finds it.
    if (session != step.end()) model_.playSession(*session, false);
    client_.answerJson(kPhasePath, *phase);
    client_.push(lcu::kGameflowPhaseEvent, kPhasePath, "Update", *phase);
  } else if (session != step.end()) {
    model_.playSession(*session);
  }
  if (auto note = step.find("note"); note != step.end() && note->is_string())
    say_(note->get<std::string>());
}

} // namespace dravine::test
