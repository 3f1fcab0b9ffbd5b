// The client commands as the page calls them: decoded on the UI thread, run in the
// background, answered on the UI thread.
#include "client_fixture.h"
#include "common/runtime.h"
#include "test_helpers.h"

namespace dravine::actions {
namespace {

using test::errorText;

class ClientCommandTableTest : public test::ClientCommandsTest {
protected:
  void SetUp() override {
    ClientCommandsTest::SetUp();
    model.setSession(
        test::sessionWith(Json::array({Json::array({test::action(1, 2, "ban", 0, false, true)})})));
    model.setOwnedPageCount(1);
    auto bridge = std::make_shared<Bridge>(std::make_shared<test::RecordingEmitter>(),
                                           std::vector<StoredMatch>{}, AccountSummary{});
    table = std::make_shared<CommandTable>(
        CommandContext{
            bridge, &runtime, [this](std::function<void()> f) { ui.post(std::move(f)); }, {}},
        config::Capability{"main", "", {"main"}, {}});
    registerClientCommands(*table, access());
  }
  void TearDown() override { runtime.stop(); }

  CommandResult call(const std::string &name, const Json &args) {
    std::optional<CommandResult> out;
    table->dispatch("main", name, args, [&](const CommandResult &r) { out = r; });
    if (!out) ui.drainOne();
    return out.value_or(fail(ErrorKind::Internal, {"no reply"}));
  }

  Runtime runtime{1, 1};
  test::UiQueue ui;
  std::shared_ptr<CommandTable> table;
};

TEST_F(ClientCommandTableTest, ArgumentsThatDoNotDecodeReachNoClient) {
  const Json page{{"name", "Dravine: Ahri"},
                  {"primaryStyleId", 8100},
                  {"subStyleId", 8300},
                  {"perkIds", {8112, 8139, 8138, 8135, 8345, 8347, 5008, 5008, 5002}}};
  Json textPerk = page;
  textPerk["perkIds"][0] = "8112";
  const Json set{{"championId", 103},
                 {"title", "Dravine: Ahri"},
                 {"blocks", {{{"title", "Start"}, {"itemIds", {1056}}}}}};
  Json textItem = set;
  textItem["blocks"][0]["itemIds"][0] = "1056";
  struct Case {
    const char *command;
    Json args;
    const char *error;
  } cases[] = {
      {"hover_champion", Json{{"championId", "64"}, {"ban", false}},
       "command hover_champion: invalid argument `championId`: expected an integer"},
      {"hover_champion", Json{{"championId", 64}},
       "command hover_champion: missing argument `ban`"},
      {"lock_in_champion", Json{{"ban", "true"}},
       "command lock_in_champion: invalid argument `ban`: expected a boolean"},
      {"import_runes", Json{{"page", textPerk}, {"spells", nullptr}, {"replace", false}},
       "command import_runes: invalid argument `page`: expected an object with the text name, "
       "the integers primaryStyleId and subStyleId and the list of integers perkIds"},
      {"import_runes", Json{{"page", page}, {"spells", Json::array({4})}, {"replace", false}},
       "command import_runes: invalid argument `spells`: expected a list of two integers, or null"},
      {"import_runes", Json{{"page", page}, {"spells", {4, 14}}},
       "command import_runes: missing argument `replace`"},
      {"import_item_set", Json{{"set", textItem}},
       "command import_item_set: invalid argument `set`: expected an object with the integer "
       "championId, the text title and the list blocks, each with the text title and the list "
       "of integers itemIds"},
      {"import_item_set", Json::object(), "command import_item_set: missing argument `set`"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(errorText(call(c.command, c.args)), c.error) << c.command << " " << c.args.dump();
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(ClientCommandTableTest, DecodedCallsRunAgainstTheClient) {
  EXPECT_EQ(dumpJson(call("hover_champion", Json{{"championId", 64}, {"ban", true}}).value()),
            "null");
  EXPECT_EQ(
      dumpJson(call("import_runes",
                    Json{{"page",
                          {{"name", "Dravine: Ahri"},
                           {"primaryStyleId", 8100},
                           {"subStyleId", 8300},
                           {"perkIds", {8112, 8139, 8138, 8135, 8345, 8347, 5008, 5008, 5002}}}},
                         {"replace", false}})
                   .value()),
      R"({"status":"imported"})");
  // Without `spells` the import is made without them.
  EXPECT_EQ(changes().size(), 2u);
  EXPECT_EQ(errorText(call("lock_in_champion", Json{{"ban", true}})), "(success)");
}

} // namespace
} // namespace dravine::actions
