#include <gtest/gtest.h>

#include "import/rune_page.h"

namespace dravine::import {
namespace {

Json page(std::int64_t id, const char *name, bool deletable, bool current = false) {
  return Json{{"id", id}, {"name", name}, {"isDeletable", deletable}, {"current", current}};
}

TEST(ChoosePagePlan, EachPlan) {
  const Json fixed = page(1, "Domination", false, true);
  struct Case {
    const char *what;
    Json pages;
    std::int64_t owned;
    PagePlan plan;
  } cases[] = {
      {"no pages", Json::array(), 2, FreeSlot{}},
      {"not a list", Json{{"id", 1}}, 2, FreeSlot{}},
      {"only fixed pages", Json::array({fixed}), 0, FreeSlot{}},
      {"a slot left", Json::array({fixed, page(101, "Mid", true)}), 2, FreeSlot{}},
      {"our page goes even with slots left",
       Json::array({page(101, "Mid", true), page(102, "Dravine: Ahri", true)}), 5, OwnPage{102}},
      {"the first of our pages",
       Json::array({page(7, "Dravine", true), page(8, "Dravine 2", true)}), 2, OwnPage{7}},
      {"a fixed page with our prefix is not ours",
       Json::array({page(5, "Dravine: Zed", false), page(101, "Mid", true)}), 1,
       PagesFull{101, "Mid"}},
      {"the prefix is case-sensitive and whole",
       Json::array({page(9, "dravine: Ahri", true), page(10, "Dravin", true)}), 2,
       PagesFull{9, "dravine: Ahri"}},
      {"full: the current page",
       Json::array({fixed, page(101, "Mid", true), page(102, "Top", true, true)}), 2,
       PagesFull{102, "Top"}},
      {"full without a current page: the first",
       Json::array({page(101, "Mid", true), page(102, "Top", true)}), 2, PagesFull{101, "Mid"}},
      {"more pages than slots", Json::array({page(101, "Mid", true), page(102, "Top", true)}), 1,
       PagesFull{101, "Mid"}},
      {"no id or name", Json::array({Json{{"isDeletable", true}, {"name", 3}, {"id", "x"}}}), 0,
       PagesFull{0, ""}},
      {"our page without an id", Json::array({Json{{"isDeletable", true}, {"name", "Dravine"}}}), 0,
       OwnPage{0}},
      {"isDeletable must be the boolean true",
       Json::array({Json{{"id", 3}, {"name", "Dravine"}, {"isDeletable", 1}}}), 0, FreeSlot{}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(choosePagePlan(c.pages, c.owned), c.plan) << c.what;
}

TEST(OwnedPageCount, ReadsAPositiveInteger) {
  EXPECT_EQ(ownedPageCount(Json{{"ownedPageCount", 3}}), 3);
  for (const Json &inventory :
       {Json{{"ownedPageCount", 0}}, Json{{"ownedPageCount", -2}}, Json{{"ownedPageCount", 2.0}},
        Json{{"ownedPageCount", "2"}}, Json::object(), Json(nullptr), Json::array({2})})
    EXPECT_EQ(ownedPageCount(inventory), 0) << inventory.dump();
}

TEST(RunePageBody, MembersInOrderAndTheNameCutTo25Characters) {
  RunePageInput input{
      "Dravine: Ahri", 8100, 8300, {8112, 8139, 8138, 8135, 8345, 8347, 5008, 5008, 5002}};
  EXPECT_EQ(
      dumpJson(runePageBody(input)),
      R"({"current":true,"name":"Dravine: Ahri","primaryStyleId":8100,)"
      R"("selectedPerkIds":[8112,8139,8138,8135,8345,8347,5008,5008,5002],"subStyleId":8300})");

  input.name = "Dravine: Nunu & Willump (Jungle)";
  EXPECT_EQ(runePageBody(input)["name"], "Dravine: Nunu & Willump (");
  // Characters, not bytes: 25 letters of three bytes each stay whole.
  std::string wide;
  for (int i = 0; i < 30; ++i)
    wide += "\xE9\x98\xBF"; // 阿
  input.name = wide;
  EXPECT_EQ(runePageBody(input)["name"].get<std::string>(), wide.substr(0, 75));
  input.name = "Dravine: Ahri 1234567890ab"; // 26 characters
  EXPECT_EQ(runePageBody(input)["name"], "Dravine: Ahri 1234567890a");
}

TEST(SpellsBody, TwoMembers) {
  EXPECT_EQ(dumpJson(spellsBody({4, 14})), R"({"spell1Id":4,"spell2Id":14})");
}

TEST(RunePageInput, ReadStrictly) {
  Json valid{{"name", "Dravine: Ahri"},
             {"primaryStyleId", 8100},
             {"subStyleId", 8300},
             {"perkIds", {1, 2, 3, 4, 5, 6, 7, 8}}};
  auto read = runePageInputFromJson(valid);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (RunePageInput{"Dravine: Ahri", 8100, 8300, {1, 2, 3, 4, 5, 6, 7, 8}}));
  for (const char *key : {"name", "primaryStyleId", "subStyleId", "perkIds"}) {
    Json missing = valid;
    missing.erase(key);
    EXPECT_FALSE(runePageInputFromJson(missing)) << key;
    Json wrong = valid;
    wrong[key] = std::string(key) == "name" ? Json(5) : Json("8100");
    EXPECT_FALSE(runePageInputFromJson(wrong)) << key;
  }
  Json floatPerk = valid;
  floatPerk["perkIds"][0] = 1.0;
  EXPECT_FALSE(runePageInputFromJson(floatPerk));
  EXPECT_FALSE(runePageInputFromJson(Json::array()));

  EXPECT_EQ(spellPairFromJson(Json{4, 14}), (SpellPair{4, 14}));
  for (const Json &spells :
       {Json::array({4}), Json{4, 14, 7}, Json{4, "14"}, Json{4, 14.0}, Json(4), Json::object()})
    EXPECT_FALSE(spellPairFromJson(spells)) << spells.dump();
}

} // namespace
} // namespace dravine::import
