#include <gtest/gtest.h>

#include "import/item_set.h"

namespace dravine::import {
namespace {

const ItemSetInput kAhri{103, "Dravine: Ahri", {{"Start", {1056, 2003}}, {"Core", {3078}}}};

TEST(BuildItemSet, TheWholeObjectWithItemIdsAsTexts) {
  EXPECT_EQ(
      dumpJson(buildItemSet(kAhri)),
      R"({"associatedChampions":[103],"associatedMaps":[11],"blocks":[)"
      R"({"hideIfSummonerSpell":"","items":[{"count":1,"id":"1056"},{"count":1,"id":"2003"}],)"
      R"("showIfSummonerSpell":"","type":"Start"},)"
      R"({"hideIfSummonerSpell":"","items":[{"count":1,"id":"3078"}],"showIfSummonerSpell":"",)"
      R"("type":"Core"}],"map":"any","mode":"any","preferredItemSlots":[],"sortrank":0,)"
      R"("startedFrom":"blank","title":"Dravine: Ahri","type":"custom","uid":"dravine-103"})");
  EXPECT_EQ(buildItemSet(ItemSetInput{7, "", {}})["blocks"], Json::array());
}

TEST(BuildItemSet, AnItemListedAgainIsCountedInItsFirstPlace) {
  const Json items = buildItemSet(
      ItemSetInput{1, "", {{"Start", {1055, 2003, 2055, 2003}}}})["blocks"][0]["items"];
  EXPECT_EQ(dumpJson(items), R"([{"count":1,"id":"1055"},{"count":2,"id":"2003"},)"
                             R"({"count":1,"id":"2055"}])");
}

TEST(ItemSetsDocument, ReplacesOurSetForTheChampionAndKeepsEveryOtherInOrder) {
  const Json newSet = buildItemSet(kAhri);
  const Json mine{{"uid", "5d2f-1"}, {"title", "My Ahri"}};
  const Json ourZed{{"uid", "dravine-238"}, {"title", "Dravine: Zed"}};
  const Json noUid{{"title", "old set"}};
  const Json current{{"accountId", 77},
                     {"itemSets",
                      {mine, Json{{"uid", "dravine-103"}, {"title", "older Ahri"}}, ourZed, noUid,
                       Json{{"uid", nullptr}}, 5}},
                     {"timestamp", 1765000000000},
                     {"other", true}};
  Json document = itemSetsDocument(current, newSet, 99, 1781472605123);
  EXPECT_EQ(document, (Json{{"accountId", 77},
                            {"itemSets", {mine, ourZed, noUid, Json{{"uid", nullptr}}, 5, newSet}},
                            {"timestamp", 1765000000000}}));
}

// The client's schema says int64 for both members: never a null in their place.
TEST(ItemSetsDocument, AccountAndTimestampFallBack) {
  const Json newSet = buildItemSet(kAhri);
  constexpr std::int64_t kNow = 1781472605123;
  struct Case {
    const char *what;
    Json current;
    Json summonerAccount;
    Json expected;
  } cases[] = {
      {"no document", nullptr, 99,
       Json{{"accountId", 99}, {"itemSets", {newSet}}, {"timestamp", kNow}}},
      {"no item sets", Json{{"timestamp", 5}}, 99,
       Json{{"accountId", 99}, {"itemSets", {newSet}}, {"timestamp", 5}}},
      {"item sets not a list, null account and timestamp",
       Json{{"accountId", nullptr}, {"itemSets", {{"uid", "x"}}}, {"timestamp", nullptr}}, 99,
       Json{{"accountId", 99}, {"itemSets", {newSet}}, {"timestamp", kNow}}},
      {"a timestamp that is not an integer", Json{{"timestamp", 5.5}}, 99,
       Json{{"accountId", 99}, {"itemSets", {newSet}}, {"timestamp", kNow}}},
      {"not an object", Json::array({1}), 99,
       Json{{"accountId", 99}, {"itemSets", {newSet}}, {"timestamp", kNow}}},
      {"own account of any type", Json{{"accountId", "a-1"}, {"itemSets", Json::array()}}, 99,
       Json{{"accountId", "a-1"}, {"itemSets", {newSet}}, {"timestamp", kNow}}},
      {"no account anywhere", nullptr, nullptr, Json{{"itemSets", {newSet}}, {"timestamp", kNow}}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(itemSetsDocument(c.current, newSet, c.summonerAccount, kNow), c.expected) << c.what;
}

TEST(ItemSetInput, ReadStrictly) {
  Json valid{{"championId", 103},
             {"title", "Dravine: Ahri"},
             {"blocks", {{{"title", "Start"}, {"itemIds", {1056, 2003}}}}}};
  auto read = itemSetInputFromJson(valid);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (ItemSetInput{103, "Dravine: Ahri", {{"Start", {1056, 2003}}}}));
  Json textId = valid;
  textId["blocks"][0]["itemIds"][0] = "1056";
  Json noTitle = valid;
  noTitle["blocks"][0].erase("title");
  Json textChampion = valid;
  textChampion["championId"] = "103";
  for (const Json &bad : {textId, noTitle, textChampion, Json{{"championId", 103}}})
    EXPECT_FALSE(itemSetInputFromJson(bad)) << bad.dump();
}

} // namespace
} // namespace dravine::import
