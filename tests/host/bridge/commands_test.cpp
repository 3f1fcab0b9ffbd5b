#include <gtest/gtest.h>

#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <condition_variable>

#include "bridge/commands.h"
#include "setup.h"
#include "test_helpers.h"

namespace dravine {
namespace {

// What a command answered: its JSON text, or its error text.
std::string answerText(const CommandResult &result) {
  return result ? dumpJson(*result) : "error: " + result.error().text();
}

struct Fixture {
  std::shared_ptr<test::RecordingEmitter> emitter = std::make_shared<test::RecordingEmitter>();
  Runtime runtime{1, 1};
  test::UiQueue ui;
  std::shared_ptr<CommandTable> table;
  int ran = 0;
  Fixture() {
    auto bridge = std::make_shared<Bridge>(emitter, std::vector<StoredMatch>{}, AccountSummary{});
    table = makeCommandTable(
        CommandContext{
            bridge, &runtime, [this](std::function<void()> f) { ui.post(std::move(f)); }, {}},
        {}, {});
    table->addBackground("hover_champion", [this](Args &args, CommandContext &) -> BackgroundWork {
      std::int64_t id = args.integer("championId");
      bool ban = args.boolean("ban");
      return [this, id, ban]() -> boost::asio::awaitable<CommandResult> {
        ++ran;
        co_return Json{{"id", id}, {"ban", ban}};
      };
    });
    table->addBackground("explode", [](Args &, CommandContext &) -> BackgroundWork {
      return []() -> boost::asio::awaitable<CommandResult> {
        throw std::runtime_error("the work broke");
        co_return Json(nullptr);
      };
    });
    table->addUi("fetch_known", [this](Args &args, CommandContext &) -> CommandResult {
      auto known = args.nullableText("known");
      ++ran;
      return known ? Json(*known) : Json(nullptr);
    });
  }
  CommandResult call(const std::string &name, const Json &args,
                     const std::string &window = "main") {
    std::optional<CommandResult> out;
    table->dispatch(window, name, args, [&](const CommandResult &r) { out = r; });
    if (!out) ui.drainOne();
    return out.value_or(fail(ErrorKind::Internal, {"no reply"}));
  }
};

TEST(Commands, GetStateAnswersTheSnapshot) {
  Fixture f;
  EXPECT_EQ(answerText(f.call("get_state", Json::object())), dumpJson(toJson(BridgeState{})));
  EXPECT_EQ(answerText(f.call("get_match_history", Json::object())), "[]");
  EXPECT_EQ(answerText(f.call("get_account", nullptr)),
            R"({"riotId":null,"ranked":[],"lpHistory":[]})");
}

TEST(Commands, BadArgumentsAreRefusedBeforeAnyCommandCodeRuns) {
  Fixture f;
  struct Case {
    const char *name;
    Json args;
    const char *error;
  } cases[] = {
      {"text for integer", Json{{"championId", "64"}, {"ban", false}},
       "command hover_champion: invalid argument `championId`: expected an integer"},
      {"float for integer", Json{{"championId", 64.0}, {"ban", false}},
       "command hover_champion: invalid argument `championId`: expected an integer"},
      {"missing boolean", Json{{"championId", 64}},
       "command hover_champion: missing argument `ban`"},
      {"not an object", Json::array(), "command hover_champion: the arguments are not an object"},
  };
  for (const auto &c : cases) {
    CommandResult out = f.call("hover_champion", c.args);
    ASSERT_FALSE(out) << c.name;
    EXPECT_EQ(out.error().kind, ErrorKind::InvalidRequest) << c.name;
    EXPECT_EQ(out.error().text(), c.error) << c.name;
  }
  EXPECT_EQ(f.ran, 0);
  EXPECT_EQ(answerText(f.call("no_such_command", Json::object())),
            "error: unknown command `no_such_command`");
}

TEST(Commands, OnlyTheCapabilitysWindowsMayCall) {
  Fixture f;
  for (const char *window : {"main", "overlay"})
    EXPECT_TRUE(f.call("get_state", Json::object(), window)) << window;
  CommandResult stranger =
      f.call("hover_champion", Json{{"championId", 64}, {"ban", true}}, "stranger");
  ASSERT_FALSE(stranger);
  EXPECT_EQ(stranger.error().kind, ErrorKind::Refused);
  EXPECT_EQ(stranger.error().text(),
            "command hover_champion: not allowed from the window \"stranger\"");
  EXPECT_EQ(f.ran, 0);
}

TEST(Commands, BackgroundCommandRunsOnTheRuntimeAndRepliesOnTheUiThread) {
  Fixture f;
  EXPECT_EQ(answerText(f.call("hover_champion", Json{{"championId", 64}, {"ban", true}})),
            R"({"id":64,"ban":true})");
  EXPECT_EQ(f.ran, 1);
  // An exception in the work is the command's error, with its text.
  EXPECT_EQ(answerText(f.call("explode", Json::object())), "error: the work broke");
}

TEST(Commands, AMissingNullableMemberIsAccepted) {
  Fixture f;
  EXPECT_EQ(answerText(f.call("fetch_known", Json::object())), "null");
  EXPECT_EQ(answerText(f.call("fetch_known", Json{{"known", "2026-01-01"}})), R"("2026-01-01")");
  EXPECT_FALSE(f.call("fetch_known", Json{{"known", 5}}));
}

} // namespace
} // namespace dravine
