#include <regex>

#include "client_fixture.h"
#include "lcu/session.h"

namespace dravine::actions {
namespace {

using test::action;
using test::errorText;
using test::FakeAnswer;
using test::FakeClientModel;
using test::kPhasePath;
using test::kSessionPath;
using test::runSync;
using test::sessionWith;

const std::string kPhase = std::string("GET ") + kPhasePath;
const std::string kSession = std::string("GET ") + kSessionPath;

// The local player (cell 2) bans in action 1 and picks in action 13; the enemy banned 55 and
// the first ally picked 86.
Json draft(Json ownBan, Json ownPick) {
  return sessionWith(
      Json::array({Json::array({std::move(ownBan), action(2, 0, "ban", 0, false, true),
                                action(6, 5, "ban", 55, true, false)}),
                   Json::array({action(11, 0, "pick", 86, true, false)}),
                   Json::array({action(12, 1, "pick", 0, false, true), std::move(ownPick)})}));
}
Json banTurn(std::int64_t hovered = 0) {
  return draft(action(1, 2, "ban", hovered, false, true), action(13, 2, "pick", 0, false, false));
}
Json pickTurn(std::int64_t hovered, bool inProgress = true) {
  return draft(action(1, 2, "ban", 17, true, false),
               action(13, 2, "pick", hovered, false, inProgress));
}

class ChampSelectActionsTest : public test::ClientCommandsTest {
protected:
  Result<Json> hover(std::int64_t championId, bool ban) {
    return runSync(hoverChampion(access(), championId, ban));
  }
  Result<Json> lockIn(bool ban) { return runSync(lockInChampion(access(), ban)); }
  Json ownAction(std::int64_t id) {
    Json session = model.session();
    for (const Json &group : session["actions"])
      for (const Json &a : group)
        if (a["id"] == id) return a;
    return nullptr;
  }
};

TEST_F(ChampSelectActionsTest, OutsideChampionSelectNoSessionIsRead) {
  model.setSession(pickTurn(103));
  struct Case {
    const char *what;
    FakeAnswer phase;
    std::string error;
  } cases[] = {
      {"lobby", FakeAnswer::json("Lobby"), "notInChampSelect"},
      {"no phase", FakeAnswer::json(nullptr, 404), "notInChampSelect"},
      {"not a text", FakeAnswer::json(Json{{"phase", "ChampSelect"}}), "notInChampSelect"},
      {"the phase read fails", FakeAnswer::json(Json{{"message", "down"}}, 503),
       std::string(kPhasePath) + ": HTTP 503 Service Unavailable"},
  };
  for (const Case &c : cases) {
    fake.answer("GET", kPhasePath, c.phase);
    Result<Json> hovered = hover(64, false);
    Result<Json> locked = lockIn(false);
    ASSERT_FALSE(hovered) << c.what;
    ASSERT_FALSE(locked) << c.what;
    EXPECT_EQ(errorText(hovered), c.error) << c.what;
    EXPECT_EQ(errorText(locked), c.error) << c.what;
  }
  for (const std::string &line : requestLines())
    EXPECT_EQ(line, kPhase);
}

TEST_F(ChampSelectActionsTest, WithoutAClientNothingIsSent) {
  clientRunning = false;
  EXPECT_EQ(errorText(hover(64, true)), "noClient");
  EXPECT_EQ(errorText(lockIn(false)), "noClient");
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(ChampSelectActionsTest, HoverPatchesTheOwnAction) {
  model.setSession(pickTurn(0, false)); // a pick may be shown before its turn
  Result<Json> hovered = hover(157, false);
  ASSERT_TRUE(hovered) << errorText(hovered);
  EXPECT_TRUE(hovered.value().is_null());
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{kPhase, kSession,
                                      "PATCH /lol-champ-select/v1/session/actions/13"}));
  EXPECT_EQ(changes().at(0).body, R"({"championId":157})");
  EXPECT_EQ(ownAction(13)["championId"], 157);
  EXPECT_EQ(model.session()["myTeam"][2]["championPickIntent"], 157);
  EXPECT_TRUE(log.waitFor("hover champion 157 (pick): ()"));
  ASSERT_FALSE(log.rawLines().empty());
  EXPECT_TRUE(std::regex_match(
      log.rawLines().back(),
      std::regex(R"(\[import \d\d:\d\d:\d\d\] hover champion 157 \(pick\): \(\)\n)")))
      << log.rawLines().back();
}

TEST_F(ChampSelectActionsTest, NoOpenActionOfTheType) {
  model.setSession(pickTurn(103)); // the ban is done
  EXPECT_EQ(errorText(hover(64, true)), "noAction");
  EXPECT_EQ(errorText(lockIn(true)), "noAction");
  EXPECT_FALSE(lcu::reduceSession(model.session(), 420).myBan);
  model.setSession(sessionWith(Json::array())); // a mode without bans or picks
  EXPECT_EQ(errorText(hover(64, false)), "noAction");
  EXPECT_TRUE(changes().empty());
  EXPECT_TRUE(log.waitFor("hover champion 64 (ban) failed: noAction"));
}

TEST_F(ChampSelectActionsTest, TheClientsRefusalIsTheErrorText) {
  struct Case {
    const char *what;
    Json session;
    std::int64_t championId;
    bool ban;
    std::string status;
  } cases[] = {
      {"banned already", banTurn(), 55, true, "CHAMPION_ALREADY_BANNED"},
      {"picked already", pickTurn(0), 86, false, "CHAMPION_ALREADY_PICKED"},
      {"a ban before its turn",
       draft(action(1, 2, "ban", 0, false, false), action(13, 2, "pick", 0, false, false)), 64,
       true, "ACTION_NOT_IN_PROGRESS"},
  };
  for (const Case &c : cases) {
    model.setSession(c.session);
    Result<Json> hovered = hover(c.championId, c.ban);
    ASSERT_FALSE(hovered) << c.what;
    const std::string path = c.ban ? "/lol-champ-select/v1/session/actions/1"
                                   : "/lol-champ-select/v1/session/actions/13";
    EXPECT_EQ(
        errorText(hovered).rfind(path + R"(: HTTP 400 Bad Request {"errorCode":"RPC_ERROR",)", 0),
        0u)
        << errorText(hovered);
    EXPECT_NE(errorText(hovered).find(c.status), std::string::npos) << errorText(hovered);
    EXPECT_EQ(model.session(), c.session) << c.what;
  }
}

TEST_F(ChampSelectActionsTest, LockInNeedsAHoveredChampionAndTheTurn) {
  model.setSession(pickTurn(0));
  EXPECT_EQ(errorText(lockIn(false)), "nothingHovered");
  model.setSession(pickTurn(64, false));
  EXPECT_EQ(errorText(lockIn(false)), "notYourTurn");
  model.setSession(
      draft(action(1, 2, "ban", 64, false, false), action(13, 2, "pick", 0, false, false)));
  EXPECT_EQ(errorText(lockIn(true)), "notYourTurn");
  EXPECT_TRUE(changes().empty());
  EXPECT_TRUE(log.waitFor("lock in (pick) failed: nothingHovered"));
  EXPECT_TRUE(log.waitFor("lock in (ban) failed: notYourTurn"));
}

TEST_F(ChampSelectActionsTest, LockInCompletedByThePatchSendsNoPost) {
  model.setSession(pickTurn(103));
  Result<Json> locked = lockIn(false);
  ASSERT_TRUE(locked) << errorText(locked);
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{kPhase, kSession,
                                      "PATCH /lol-champ-select/v1/session/actions/13", kSession}));
  EXPECT_EQ(changes().at(0).body, R"({"championId":103,"completed":true})");
  EXPECT_EQ(ownAction(13)["completed"], true);
  EXPECT_EQ(model.session()["myTeam"][2]["championId"], 103);
  EXPECT_TRUE(log.waitFor("lock in (pick): ()"));
}

TEST_F(ChampSelectActionsTest, LockInLeftOpenIsCompletedByThePost) {
  const std::string patch = "PATCH /lol-champ-select/v1/session/actions/1";
  const std::string post = "POST /lol-champ-select/v1/session/actions/1/complete";
  model.setSession(banTurn(64));
  model.setLockIn(FakeClientModel::LockIn::OnComplete);
  Result<Json> locked = lockIn(true);
  ASSERT_TRUE(locked) << errorText(locked);
  EXPECT_EQ(requestLines(), (std::vector<std::string>{kPhase, kSession, patch, kSession, kSession,
                                                      kSession, post, kSession}));
  EXPECT_EQ(changes().at(1).body, R"({"championId":64,"completed":true,"id":1})");
  EXPECT_EQ(ownAction(1)["completed"], true);
  EXPECT_EQ(lcu::reduceSession(model.session(), 420).myBans, (std::vector<std::int64_t>{64}));
}

TEST_F(ChampSelectActionsTest, LockInStillOpenAfterThePostIsNotCompleted) {
  model.setSession(banTurn(64));
  model.setLockIn(FakeClientModel::LockIn::Never);
  EXPECT_EQ(errorText(lockIn(true)), "notCompleted");
  const std::vector<std::string> lines = requestLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kSession), 7);
  EXPECT_EQ(changes().size(), 2u);
  EXPECT_TRUE(log.waitFor("lock in (ban) failed: notCompleted"));
}

TEST_F(ChampSelectActionsTest, ChampionSelectEndingWhileWaiting) {
  model.setSession(pickTurn(103));
  model.setLockIn(FakeClientModel::LockIn::OnComplete);
  fake.answerOnce("GET", kSessionPath, FakeAnswer::json(nullptr, 404), 1);
  EXPECT_EQ(errorText(lockIn(false)), "notInChampSelect");
  EXPECT_EQ(requestLines().size(), 4u); // the PATCH, then the read that found nothing
}

} // namespace
} // namespace dravine::actions
