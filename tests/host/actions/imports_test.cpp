#include <functional>

#include "client_fixture.h"

namespace dravine::actions {
namespace {

using test::action;
using test::errorText;
using test::FakeAnswer;
using test::kPhasePath;
using test::runSync;
using test::sessionWith;

const std::string kPhase = std::string("GET ") + kPhasePath;
const std::vector<std::int64_t> kPerks{8112, 8139, 8138, 8135, 8345, 8347, 5008, 5008, 5002};
const import::RunePageInput kAhriPage{"Dravine: Ahri", 8100, 8300, kPerks};
const import::ItemSetInput kAhriSet{
    103, "Dravine: Ahri", {{"Start", {1056, 2003}}, {"Core", {3078}}}};

Json page(std::int64_t id, const char *name, bool deletable, bool current = false) {
  return Json{{"id", id},
              {"name", name},
              {"isDeletable", deletable},
              {"current", current},
              {"primaryStyleId", 8000},
              {"subStyleId", 8100},
              {"selectedPerkIds", kPerks}};
}

// Two fixed pages and the player's two, the second current.
Json playerPages() {
  return Json::array({page(1, "Domination", false), page(2, "Precision", false),
                      page(101, "Mid: Electrocute", true), page(102, "Top: Grasp", true, true)});
}

std::vector<std::int64_t> pageIds(const Json &pages) {
  std::vector<std::int64_t> ids;
  for (const Json &p : pages)
    ids.push_back(p["id"].get<std::int64_t>());
  return ids;
}

class ImportCommandsTest : public test::ClientCommandsTest {
protected:
  void SetUp() override {
    ClientCommandsTest::SetUp();
    model.setSession(sessionWith(Json::array()));
    model.setPages(playerPages());
    model.setOwnedPageCount(2);
    model.setSummoner(Json{{"accountId", 2000001002}, {"summonerId", 1002}});
  }
  Result<Json> runes(import::RunePageInput page, std::optional<import::SpellPair> spells,
                     bool replace) {
    return runSync(importRunes(access(), std::move(page), spells, replace));
  }
  Result<Json> itemSet(import::ItemSetInput set = kAhriSet) {
    return runSync(importItemSet(access(), std::move(set)));
  }
  Json newPage() const {
    const Json pages = model.pages();
    return pages.empty() ? Json() : pages.back();
  }
};

TEST_F(ImportCommandsTest, EightPerkIdsAreRefusedOnceAClientIsFound) {
  import::RunePageInput eight = kAhriPage;
  eight.perkIds.pop_back();
  EXPECT_EQ(errorText(runes(eight, std::nullopt, true)), "expected 9 perk ids, got 8");
  EXPECT_TRUE(fake.requests().empty());
  clientRunning = false;
  EXPECT_EQ(errorText(runes(eight, std::nullopt, true)), "noClient");
  EXPECT_TRUE(log.waitFor(
      R"(rune page "Dravine: Ahri" (spells None, replace true) failed: expected 9 perk ids, got 8)"));
}

TEST_F(ImportCommandsTest, OutsideChampionSelectNothingIsTouched) {
  fake.answerJson(kPhasePath, "Lobby");
  EXPECT_EQ(errorText(runes(kAhriPage, import::SpellPair{4, 14}, true)), "notInChampSelect");
  EXPECT_EQ(errorText(itemSet()), "notInChampSelect");
  EXPECT_EQ(requestLines(), (std::vector<std::string>{kPhase, kPhase}));
  EXPECT_TRUE(log.waitFor(R"(item set "Dravine: Ahri" (2 blocks) failed: notInChampSelect)"));
}

TEST_F(ImportCommandsTest, EachPagePlan) {
  const std::string reads[] = {kPhase, "GET /lol-perks/v1/pages", "GET /lol-perks/v1/inventory"};
  struct Case {
    const char *what;
    Json pages;
    std::int64_t owned;
    bool replace;
    Json answer;
    std::vector<std::string> changes;
    std::vector<std::int64_t> kept;
  } cases[] = {
      {"a free slot",
       playerPages(),
       3,
       false,
       Json{{"status", "imported"}},
       {"POST /lol-perks/v1/pages"},
       {1, 2, 101, 102}},
      {"our own page goes first, even with free slots",
       [] {
         Json pages = playerPages();
         pages.push_back(page(103, "Dravine: Zed", true));
         return pages;
       }(),
       5,
       false,
       Json{{"status", "imported"}},
       {"DELETE /lol-perks/v1/pages/103", "POST /lol-perks/v1/pages"},
       {1, 2, 101, 102}},
      {"full: the player is asked first",
       playerPages(),
       2,
       false,
       Json{{"status", "pagesFull"}, {"pageName", "Top: Grasp"}},
       {},
       {1, 2, 101, 102}},
      {"full: the current page makes room",
       playerPages(),
       2,
       true,
       Json{{"status", "imported"}},
       {"DELETE /lol-perks/v1/pages/102", "POST /lol-perks/v1/pages"},
       {1, 2, 101}},
      {"no page count counts as no slot",
       Json::array({page(101, "Mid", true)}),
       0,
       false,
       Json{{"status", "pagesFull"}, {"pageName", "Mid"}},
       {},
       {101}},
  };
  for (const Case &c : cases) {
    model.setPages(c.pages);
    model.setOwnedPageCount(c.owned);
    const std::size_t before = fake.requests().size();
    Result<Json> answer = runes(kAhriPage, std::nullopt, c.replace);
    ASSERT_TRUE(answer) << c.what << ": " << errorText(answer);
    EXPECT_EQ(answer.value(), c.answer) << c.what;
    std::vector<std::string> lines = requestLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::string> expected(std::begin(reads), std::end(reads));
    expected.insert(expected.end(), c.changes.begin(), c.changes.end());
    EXPECT_EQ(lines, expected) << c.what;

    std::vector<std::int64_t> ids = pageIds(model.pages());
    if (c.answer["status"] == "imported") {
      EXPECT_EQ(newPage()["name"], "Dravine: Ahri") << c.what;
      EXPECT_EQ(newPage()["current"], true) << c.what;
      ids.pop_back();
    }
    EXPECT_EQ(ids, c.kept) << c.what;
  }
  EXPECT_TRUE(log.waitFor(R"(rune page "Dravine: Ahri" (spells None, replace false): Imported)"));
  EXPECT_TRUE(log.waitFor(
      R"(rune page "Dravine: Ahri" (spells None, replace false): PagesFull { page_name: "Top: Grasp" })"));
}

TEST_F(ImportCommandsTest, ThePageBodyAndTheSpells) {
  model.setOwnedPageCount(5);
  import::RunePageInput longName = kAhriPage;
  longName.name = "Dravine: Nunu & Willump (Jungle)";
  ASSERT_TRUE(runes(longName, std::nullopt, false));
  std::vector<test::RecordedRequest> sent = changes();
  ASSERT_EQ(sent.size(), 1u); // spells null: no my-selection request
  EXPECT_EQ(
      sent[0].body,
      R"({"current":true,"name":"Dravine: Nunu & Willump (","primaryStyleId":8100,)"
      R"("selectedPerkIds":[8112,8139,8138,8135,8345,8347,5008,5008,5002],"subStyleId":8300})");
  EXPECT_EQ(sent[0].contentType, "application/json");

  ASSERT_TRUE(runes(kAhriPage, import::SpellPair{4, 14}, false));
  sent = changes();
  ASSERT_EQ(sent.size(), 4u); // the earlier page goes, the new one comes, then the spells
  EXPECT_EQ(sent[3].method + " " + sent[3].target,
            "PATCH /lol-champ-select/v1/session/my-selection");
  EXPECT_EQ(sent[3].body, R"({"spell1Id":4,"spell2Id":14})");
  const Json cell = model.session()["myTeam"][2];
  EXPECT_EQ(cell["spell1Id"], 4);
  EXPECT_EQ(cell["spell2Id"], 14);
  EXPECT_TRUE(
      log.waitFor(R"(rune page "Dravine: Ahri" (spells Some([4, 14]), replace false): Imported)"));
}

TEST_F(ImportCommandsTest, ADeletionTheClientRefusesEndsTheImport) {
  model.refuseDeletion(102);
  Result<Json> answer = runes(kAhriPage, std::nullopt, true);
  ASSERT_FALSE(answer);
  EXPECT_EQ(errorText(answer).rfind(
                R"(/lol-perks/v1/pages/102: HTTP 403 Forbidden {"errorCode":"RPC_ERROR",)", 0),
            0u)
      << errorText(answer);
  EXPECT_EQ(model.pages(), playerPages());
  EXPECT_EQ(changes().size(), 1u);
}

TEST_F(ImportCommandsTest, ItemSetReplacesOurSetForTheChampionAndKeepsTheOthersInOrder) {
  // Members in alphabetical order, as the client reads back what was sent.
  const Json mine{{"blocks", Json::array()}, {"title", "My Ahri"}, {"uid", "5d2f-1"}};
  const Json zed{{"blocks", Json::array()}, {"title", "Dravine: Zed"}, {"uid", "dravine-238"}};
  const Json older{{"blocks", Json::array()}, {"title", "older"}, {"uid", "dravine-103"}};
  model.setItemSets(1002, Json{{"accountId", 2000001002},
                               {"itemSets", {mine, older, zed}},
                               {"timestamp", 1765000000000}});
  Result<Json> answer = itemSet();
  ASSERT_TRUE(answer) << errorText(answer);
  EXPECT_TRUE(answer.value().is_null());
  const std::string path = "/lol-item-sets/v1/item-sets/1002/sets";
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{kPhase, "GET /lol-summoner/v1/current-summoner",
                                      "GET " + path, "PUT " + path}));
  const Json written = model.itemSets(1002);
  EXPECT_EQ(written, (Json{{"accountId", 2000001002},
                           {"itemSets", {mine, zed, import::buildItemSet(kAhriSet)}},
                           {"timestamp", 1765000000000}}));
  const std::string body = changes().at(0).body;
  EXPECT_NE(body.find(R"({"count":1,"id":"3078"})"), std::string::npos) << body;
  EXPECT_EQ(body.rfind(R"({"accountId":2000001002,"itemSets":[{"blocks":[],"title":"My Ahri",)", 0),
            0u)
      << body;
  EXPECT_TRUE(log.waitFor(R"(item set "Dravine: Ahri" (2 blocks): ())"));
}

TEST_F(ImportCommandsTest, ItemSetDocumentsWithoutSets) {
  const Json ours = import::buildItemSet(kAhriSet);
  model.setItemSets(1002, Json{{"timestamp", 5}});
  ASSERT_TRUE(itemSet());
  EXPECT_EQ(model.itemSets(1002),
            (Json{{"accountId", 2000001002}, {"itemSets", {ours}}, {"timestamp", 5}}));
  // No document at all (the client answers 404): the summoner's account and the time of the
  // write, never a null where the client's schema says int64.
  model.setSummoner(Json{{"accountId", "a-7"}, {"summonerId", 1003}});
  const auto before = std::chrono::system_clock::now();
  ASSERT_TRUE(itemSet());
  const auto after = std::chrono::system_clock::now();
  Json written = model.itemSets(1003);
  ASSERT_TRUE(written["timestamp"].is_number_integer()) << written;
  const std::chrono::system_clock::time_point stamped{
      std::chrono::milliseconds(written["timestamp"].get<std::int64_t>())};
  EXPECT_GE(stamped, std::chrono::floor<std::chrono::milliseconds>(before));
  EXPECT_LE(stamped, after);
  written.erase("timestamp");
  EXPECT_EQ(written, (Json{{"accountId", "a-7"}, {"itemSets", {ours}}}));
}

TEST_F(ImportCommandsTest, ItemSetNeedsTheSummonersId) {
  model.setSummoner(nullptr);
  EXPECT_EQ(errorText(itemSet()), "no summoner");
  for (const Json &summoner : {Json{{"accountId", 1}}, Json{{"summonerId", "1002"}},
                               Json{{"summonerId", 18446744073709551615u}}}) {
    model.setSummoner(summoner);
    EXPECT_EQ(errorText(itemSet()), "no summoner id") << summoner.dump();
  }
  EXPECT_TRUE(changes().empty());
}

// Every request of every command fails in turn, four ways. The command answers the request's
// own error text, and the client's data is never left worse than before, except in the one
// window the request order leaves open: the page given up is deleted before the new page is
// created (the client refuses a new page while every slot is taken).
TEST_F(ImportCommandsTest, FaultTable) {
  requestTimeout = std::chrono::milliseconds(500);
  const std::string port = std::to_string(fake.port());
  const Json refusal{{"errorCode", "RPC_ERROR"}, {"httpStatus", 400}, {"message", "refused"}};
  const Json failure{{"errorCode", "RPC_ERROR"}, {"httpStatus", 500}, {"message", "failed"}};
  struct Fault {
    const char *name;
    FakeAnswer answer;
    std::function<std::string(const std::string &path, bool send)> error;
  } faults[] = {
      {"4xx", FakeAnswer::json(refusal, 400),
       [&](const std::string &path, bool send) {
         return path + ": HTTP 400 Bad Request" + (send ? " " + dumpJson(refusal) : "");
       }},
      {"5xx", FakeAnswer::json(failure, 500),
       [&](const std::string &path, bool send) {
         return path + ": HTTP 500 Internal Server Error" + (send ? " " + dumpJson(failure) : "");
       }},
      {"time-out", FakeAnswer{200, "{}", "application/json", std::chrono::milliseconds(1500)},
       [&](const std::string &path, bool) {
         return path + ": read response from 127.0.0.1:" + port + ": timed out after 500 ms";
       }},
      {"connection dropped", FakeAnswer::dropped(),
       [&](const std::string &path, bool) {
         return path + ": read response from 127.0.0.1:" + port +
                ": the server closed the connection";
       }},
  };
  const std::string sets = "/lol-item-sets/v1/item-sets/1002/sets";
  const Json setsBefore{{"accountId", 2000001002},
                        {"itemSets", Json::array({Json{{"uid", "mine"}, {"title", "My Ahri"}}})},
                        {"timestamp", 1}};
  struct Request {
    std::string method;
    std::string path;
    // What the client holds afterwards when this request failed; null: as before.
    std::function<Json()> expected;
  };
  struct Command {
    const char *name;
    std::function<Result<Json>()> run;
    std::function<Json()> data;
    std::vector<Request> requests;
  };
  // The pages by name: which current page the client picks after a deletion is its own affair.
  auto pageNames = [&] {
    Json names = Json::array();
    for (const Json &p : model.pages())
      names.push_back(p["name"]);
    return names;
  };
  const Json without102 = Json::array({"Domination", "Precision", "Mid: Electrocute"});
  Command commands[] = {
      {"import_runes",
       [&] {
         return runes(kAhriPage, import::SpellPair{4, 14}, true);
       },
       pageNames,
       {{"GET", kPhasePath, nullptr},
        {"GET", "/lol-perks/v1/pages", nullptr},
        {"GET", "/lol-perks/v1/inventory", nullptr},
        {"DELETE", "/lol-perks/v1/pages/102", nullptr},
        // The window: the page the player agreed to give up is gone, the new one not there.
        {"POST", "/lol-perks/v1/pages", [&] { return without102; }},
        {"PATCH", "/lol-champ-select/v1/session/my-selection",
         [&] {
           Json names = without102;
           names.push_back("Dravine: Ahri");
           return names;
         }}}},
      {"import_item_set",
       [&] { return itemSet(); },
       [&] { return model.itemSets(1002); },
       {{"GET", kPhasePath, nullptr},
        {"GET", "/lol-summoner/v1/current-summoner", nullptr},
        {"GET", sets, nullptr},
        {"PUT", sets, nullptr}}},
      {"hover_champion",
       [&] { return runSync(hoverChampion(access(), 64, true)); },
       [&] { return model.session(); },
       {{"GET", kPhasePath, nullptr},
        {"GET", test::kSessionPath, nullptr},
        {"PATCH", "/lol-champ-select/v1/session/actions/1", nullptr}}},
      {"lock_in_champion",
       [&] { return runSync(lockInChampion(access(), true)); },
       [&] { return model.session(); },
       {{"GET", kPhasePath, nullptr},
        {"GET", test::kSessionPath, nullptr},
        {"PATCH", "/lol-champ-select/v1/session/actions/1", nullptr}}},
  };
  const Json banTurn =
      sessionWith(Json::array({Json::array({action(1, 2, "ban", 17, false, true)})}));
  for (const Command &command : commands) {
    for (const Request &request : command.requests) {
      for (const Fault &fault : faults) {
        const std::string row = std::string(command.name) + ", " + request.method + " " +
                                request.path + ", " + fault.name;
        model.setPages(playerPages());
        model.setItemSets(1002, setsBefore);
        model.setSession(banTurn);
        const Json before = command.data();
        fake.answerOnce(request.method, request.path, fault.answer);
        Result<Json> outcome = command.run();
        ASSERT_FALSE(outcome) << row;
        EXPECT_EQ(errorText(outcome), fault.error(request.path, request.method != "GET")) << row;
        EXPECT_EQ(command.data(), request.expected ? request.expected() : before) << row;
      }
    }
  }
}

} // namespace
} // namespace dravine::actions
