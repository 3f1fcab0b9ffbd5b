#include <gtest/gtest.h>

#include "lcu/session.h"
#include "test_helpers.h"

namespace dravine::lcu {
namespace {

Json reduced(const Json &session, std::optional<std::int64_t> queueId = std::nullopt) {
  return toJson(reduceSession(session, queueId));
}

TEST(ReduceSession, TeamCellsLabelsAndDefaults) {
  Json session = Json::parse(R"({
    "localPlayerCellId": 2,
    "myTeam": [
      {"cellId": 0, "championId": 157, "assignedPosition": "", "spell1Id": 4.0, "spell2Id": 14},
      {"cellId": 1, "championPickIntent": 64, "assignedPosition": "middle", "spell1Id": "4"},
      {"cellId": 2, "championId": 18446744073709551615, "assignedPosition": 3},
      {"cellId": 3},
      "not a cell"
    ],
    "theirTeam": [{"cellId": 5, "championId": 99}, 7, {"championId": -2}]
  })");
  Json out = reduced(session);
  EXPECT_EQ(
      dumpJson(out["myTeam"]),
      R"([{"label":"Ally 1","isLocalPlayer":false,"cellId":0,"championId":157,"championPickIntent":0,)"
      R"("assignedPosition":null,"spell1Id":null,"spell2Id":14},)"
      R"({"label":"Ally 2","isLocalPlayer":false,"cellId":1,"championId":0,"championPickIntent":64,)"
      R"("assignedPosition":"middle","spell1Id":null,"spell2Id":null},)"
      R"({"label":"You","isLocalPlayer":true,"cellId":2,"championId":0,"championPickIntent":0,)"
      R"("assignedPosition":null,"spell1Id":null,"spell2Id":null},)"
      R"({"label":"Ally 3","isLocalPlayer":false,"cellId":3,"championId":0,"championPickIntent":0,)"
      R"("assignedPosition":null,"spell1Id":null,"spell2Id":null},)"
      R"({"label":"Ally 4","isLocalPlayer":false,"cellId":-1,"championId":0,"championPickIntent":0,)"
      R"("assignedPosition":null,"spell1Id":null,"spell2Id":null}])");
  EXPECT_EQ(
      dumpJson(out["theirTeam"]),
      R"([{"cellId":5,"championId":99},{"cellId":-1,"championId":0},{"cellId":-1,"championId":-2}])");
}

TEST(ReduceSession, WithoutALocalCellEveryoneIsAnAlly) {
  for (const char *local : {R"("2")", "2.0", "null"}) {
    Json session = Json::parse(std::string(R"({"localPlayerCellId": )") + local +
                               R"(, "myTeam": [{"cellId": 2}, {"cellId": -1}]})");
    auto team = reduceSession(session, std::nullopt).myTeam;
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0].label, "Ally 1") << local;
    EXPECT_EQ(team[1].label, "Ally 2") << local;
    EXPECT_FALSE(team[0].isLocalPlayer || team[1].isLocalPlayer);
  }
}

TEST(ReduceSession, BansFromCompletedBanActions) {
  Json session = Json::parse(R"({
    "actions": [
      [{"type": "ban", "completed": true, "championId": 10, "isAllyAction": true},
       {"type": "ban", "completed": true, "championId": 0, "isAllyAction": true},
       {"type": "ban", "completed": true, "championId": 20},
       {"type": "ban", "completed": true, "championId": 21, "isAllyAction": "true"},
       {"type": "ban", "completed": false, "championId": 30, "isAllyAction": true},
       {"type": "ban", "completed": "true", "championId": 31, "isAllyAction": true},
       {"type": "pick", "completed": true, "championId": 40, "isAllyAction": true},
       {"type": "ban", "completed": true, "championId": 11.0, "isAllyAction": true}],
      {"type": "ban", "completed": true, "championId": 50, "isAllyAction": true},
      [{"type": "ban", "completed": true, "championId": 10, "isAllyAction": true}, "x"]
    ],
    "bans": {"myTeamBans": [1], "theirTeamBans": [2]}
  })");
  auto c = reduceSession(session, std::nullopt);
  EXPECT_EQ(c.myBans, (std::vector<std::int64_t>{10, 10})); // duplicates kept, in order
  EXPECT_EQ(c.theirBans, (std::vector<std::int64_t>{20, 21}));
}

TEST(ReduceSession, BanListsFallBackOnlyWhenActionsGiveNone) {
  struct Case {
    const char *session;
    std::vector<std::int64_t> mine, theirs;
  };
  const std::vector<Case> cases = {
      {R"({"bans": {"myTeamBans": [7, 0, 55], "theirTeamBans": []}})", {7, 55}, {}},
      {R"({"actions": [], "bans": {"myTeamBans": [7, "8", 9.0, -1], "theirTeamBans": [3]}})",
       {7},
       {3}},
      {R"({"actions": {}, "bans": {"myTeamBans": [7]}})", {7}, {}},
      {R"({"actions": [[{"type": "ban", "completed": true, "championId": 4, "isAllyAction": true}]],
           "bans": {"myTeamBans": [7], "theirTeamBans": [99]}})",
       {4},
       {}},
      {R"({"bans": {"myTeamBans": 7, "theirTeamBans": null}})", {}, {}},
  };
  for (const Case &c : cases) {
    auto out = reduceSession(Json::parse(c.session), std::nullopt);
    EXPECT_EQ(out.myBans, c.mine) << c.session;
    EXPECT_EQ(out.theirBans, c.theirs) << c.session;
  }
  EXPECT_EQ(collectBans(Json::parse(R"({"bans": {"x": [5, 6]}})"), "x"),
            (std::vector<std::int64_t>{5, 6}));
}

TEST(ReduceSession, TimerPhaseQueueAndRankedFlag) {
  EXPECT_EQ(reduceSession(Json::parse(R"({"timer": {"phase": ""}})"), 420).timerPhase, "");
  EXPECT_EQ(reduceSession(Json::parse(R"({"timer": {"phase": 5}})"), 420).timerPhase, std::nullopt);
  EXPECT_EQ(reduceSession(Json::parse(R"({"timer": "FINALIZATION"})"), 420).timerPhase,
            std::nullopt);
  EXPECT_TRUE(reduceSession(Json::object(), 420).isRankedSoloDuo);
  EXPECT_FALSE(reduceSession(Json::object(), 440).isRankedSoloDuo);
  EXPECT_FALSE(reduceSession(Json::object(), std::nullopt).isRankedSoloDuo);
  EXPECT_EQ(reduceSession(Json::object(), 440).queueId, 440);
}

TEST(ReduceSession, ASessionThatIsNoObjectStillGivesAWholeRecord) {
  for (const Json &session : {Json("x"), Json(nullptr), Json::array({1, 2})}) {
    EXPECT_EQ(
        dumpJson(reduced(session, 420)),
        R"({"queueId":420,"isRankedSoloDuo":true,"timerPhase":null,"myTeam":[],"theirTeam":[],)"
        R"("myBans":[],"theirBans":[],"myBan":null})");
  }
}

const char *kBanTurn = R"({
  "localPlayerCellId": 1,
  "actions": [
    [{"id": 1, "actorCellId": 0, "type": "ban", "completed": false, "championId": 5}],
    [{"id": 2, "actorCellId": 1, "type": "ban", "completed": true, "championId": 6},
     {"id": 3, "actorCellId": 1, "type": "pick", "championId": 7, "isInProgress": true},
     {"id": 4, "actorCellId": 1, "type": "ban", "completed": false, "championId": 0, "isInProgress": true},
     {"id": 5, "actorCellId": 1, "type": "ban", "championId": 9}]
  ]
})";

TEST(FindOwnAction, TheFirstOpenActionOfTheLocalCellOfThatType) {
  Json session = Json::parse(kBanTurn);
  EXPECT_EQ(findOwnAction(session, "ban"), (OwnAction{4, 0, true}));
  EXPECT_EQ(findOwnAction(session, "pick"), (OwnAction{3, 7, true})); // "completed" missing: open
  EXPECT_EQ(findOwnAction(session, "vote"), std::nullopt);
  session["actions"][1][2]["completed"] = true;
  EXPECT_EQ(findOwnAction(session, "ban"), (OwnAction{5, 9, false}));
  session["actions"][1][3]["id"] = "5";
  session["actions"][1][3]["isInProgress"] = 1;
  EXPECT_EQ(findOwnAction(session, "ban"), (OwnAction{-1, 9, false}));
  session.erase("localPlayerCellId");
  EXPECT_EQ(findOwnAction(session, "ban"), std::nullopt);
  EXPECT_EQ(findOwnAction(Json::parse(R"({"localPlayerCellId": 1, "actions": {}})"), "ban"),
            std::nullopt);
}

TEST(ReduceSession, MyBanFollowsTheOpenBanTurn) {
  Json session = Json::parse(kBanTurn);
  EXPECT_EQ(reduceSession(session, std::nullopt).myBan, (BanTurn{0, true}));
  session["actions"][1][2]["championId"] = 55; // hovering a ban
  EXPECT_EQ(reduceSession(session, std::nullopt).myBan, (BanTurn{55, true}));
  session["actions"][1][2]["completed"] = true;
  session["actions"][1][3]["completed"] = true;
  EXPECT_EQ(reduceSession(session, std::nullopt).myBan, std::nullopt);
}

TEST(ApplySession, UsesTheStatesQueueLogsAndStoresOnce) {
  auto emitter = std::make_shared<test::RecordingEmitter>();
  Bridge bridge(emitter, {}, {});
  bridge.updateState([](BridgeState &s) { s.queueId = 420; });
  test::LogCapture log;
  applySession(bridge,
               Json::parse(R"({"timer": {"phase": "BAN_\"PICK"}, "myTeam": [{"championId": 64}, {}],
                                       "theirTeam": []})"));
  ASSERT_EQ(emitter->states.size(), 2u);
  ASSERT_TRUE(emitter->states[1].champSelect);
  EXPECT_EQ(emitter->states[1].champSelect->queueId, 420);
  EXPECT_TRUE(emitter->states[1].champSelect->isRankedSoloDuo);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                R"(champ select: phase Some("BAN_\"PICK"), my picks [64, 0], enemy picks [])"}));
  applySession(bridge, Json(3));
  EXPECT_EQ(log.lines().back(), "champ select: phase None, my picks [], enemy picks []");
  EXPECT_TRUE(bridge.snapshotState().champSelect->myTeam.empty());
}

} // namespace
} // namespace dravine::lcu
