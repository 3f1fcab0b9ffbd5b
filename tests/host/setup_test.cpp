#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/platform.h"
#include "setup.h"
#include "test_helpers.h"

namespace dravine {
namespace {

const char *kMatch =
    R"({"gameId":7,"gameCreation":1700000000000,"gameDuration":1800,"queueId":420,"gameMode":"CLASSIC",)"
    R"("championId":103,"spells":[4,14],"win":true,"kills":5,"deaths":2,"assists":9,)"
    R"("items":[3157,3020,0,0,0,0,3364],"roleBoundItem":0,"keystone":8112,"subStyle":8200,"cs":210,)"
    R"("gold":12000,"damageToChampions":25000,"visionScore":20,"champLevel":16,"lane":"MIDDLE",)"
    R"("role":"SOLO","earlySurrender":false,"opponent":null,"opponentRule":3})";

TEST(AppDataFolder, UsesTheUserDataFolderElseAPrivateOneInTheTemporaryFolder) {
  test::TempFolder folder;
  const auto data = folder.path() / "share";
  EXPECT_EQ(prepareAppDataFolder(data, folder.path(), "1000").value(), data / "Dravine");
  EXPECT_TRUE(std::filesystem::is_directory(data / "Dravine"));

  // No user data folder, or a relative one: "Dravine-<user>" in the temporary folder, made
  // for this user alone, and taken again as it is on the next start.
  const auto own = folder.path() / "Dravine-1000";
  for (const auto &userData :
       {std::optional<std::filesystem::path>(), std::optional<std::filesystem::path>("relative")}) {
    EXPECT_EQ(prepareAppDataFolder(userData, folder.path(), "1000").value(), own);
    EXPECT_EQ(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
  }
}

TEST(AppDataFolder, AFallbackFolderOthersCouldReachIntoIsRefused) {
  test::TempFolder folder;
  const std::string user = platform::currentUserId();
  const auto fallback = folder.path() / ("Dravine-" + user);
  auto refusal = [&] {
    Result<std::filesystem::path> prepared = prepareAppDataFolder({}, folder.path(), user);
    EXPECT_FALSE(prepared);
    return prepared ? "" : prepared.error().text();
  };
  const std::string refused = "app data folder " + fallback.string() + " refused: ";

  std::filesystem::create_directory(fallback);
  std::filesystem::permissions(fallback, std::filesystem::perms::owner_all |
                                             std::filesystem::perms::others_all);
  EXPECT_EQ(refusal(), refused + "other users may open it");
  std::filesystem::remove(fallback);

  std::filesystem::create_directory(folder.path() / "elsewhere");
  std::filesystem::create_directory_symlink(folder.path() / "elsewhere", fallback);
  EXPECT_EQ(refusal(), refused + "it is not a folder");
  std::filesystem::remove(fallback);

  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  std::filesystem::create_directory(fallback);
  std::filesystem::permissions(fallback, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0); // nobody
  EXPECT_EQ(refusal(), refused + "it belongs to another user");
  EXPECT_TRUE(std::filesystem::is_empty(fallback)); // nothing was made in it
}

TEST(AppDataFolder, WithoutAFolderTheBridgeStartsWithEmptyJournals) {
  journal::Journals journals = openJournals(std::nullopt);
  ASSERT_TRUE(journals.matchFile && journals.lpFile); // the syncs run all the same
  EXPECT_EQ(journal::saveJournal(*journals.lpFile, std::vector<LpPoint>{}).error().text(),
            "no app data folder; nothing is saved in this run");
  auto bridge = makeBridge(journals, std::make_shared<test::RecordingEmitter>());
  EXPECT_TRUE(bridge->matches().empty());
  EXPECT_TRUE(bridge->account().lpHistory.empty());
}

TEST(Journal, BridgeStartsWithBothJournals) {
  test::TempFolder folder;
  folder.write("match-history.json", std::string("[") + kMatch + "]");
  folder.write(
      "lp-history.json",
      R"([{"time":1,"queue":"RANKED_SOLO_5x5","tier":"GOLD","division":"II","lp":40,"wins":3,"losses":1,"delta":null},)"
      R"({"time":2,"queue":"RANKED_SOLO_5x5","tier":"GOLD","division":"II","lp":58,"wins":4,"losses":1,"delta":18}])");
  journal::Journals journals = openJournals(folder.path());
  auto bridge = makeBridge(journals, std::make_shared<test::RecordingEmitter>());
  EXPECT_EQ(bridge->matches().size(), 1u);
  AccountSummary account = bridge->account();
  EXPECT_FALSE(account.riotId);
  EXPECT_TRUE(account.ranked.empty());
  ASSERT_EQ(account.lpHistory.size(), 2u);
  EXPECT_EQ(account.lpHistory[1].delta, 18);
  EXPECT_EQ(dumpJson(toJson(account)).substr(0, 30), R"({"riotId":null,"ranked":[],"lp)");
}

} // namespace
} // namespace dravine
