#include <gtest/gtest.h>

#include <functional>

#include "common/json.h"
#include "common/json_read.h"

namespace dravine {
namespace {

std::string nested(std::size_t depth, const std::string &inner = "0") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(ParseJson, RefusesNestingPast512LevelsBeforeParsing) {
  ASSERT_TRUE(parseJson(nested(kMaxJsonDepth)));
  for (std::size_t depth : {kMaxJsonDepth + 1, std::size_t{200000}}) {
    Result<Json> deep = parseJson(nested(depth));
    ASSERT_FALSE(deep) << depth;
    EXPECT_EQ(deep.error().kind, ErrorKind::Malformed);
    EXPECT_EQ(deep.error().text(), "JSON nested deeper than 512 levels");
  }
  // Objects count like arrays; brackets inside strings, escaped quotes included, do not.
  std::string objects;
  for (std::size_t i = 0; i < kMaxJsonDepth; ++i)
    objects += "{\"a\":";
  objects += "1" + std::string(kMaxJsonDepth, '}');
  EXPECT_TRUE(parseJson(objects));
  EXPECT_FALSE(parseJson("{\"a\":" + objects + "}"));
  EXPECT_TRUE(parseJson(nested(kMaxJsonDepth, R"("[[\"[[{")")));
}

TEST(ParseJson, TextThatIsNoJsonIsMalformedWithTheParsersWords) {
  for (const char *text : {"", "not json", "[1,", "{\"a\":1}x"}) {
    Result<Json> parsed = parseJson(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error().kind, ErrorKind::Malformed);
    EXPECT_NE(parsed.error().text().find("parse error"), std::string::npos) << text;
  }
  EXPECT_EQ(parseJson(R"({"b":2,"a":[1,"x"]})").value().dump(), R"({"b":2,"a":[1,"x"]})");
}

TEST(StrictReader, EachWrongMemberIsNamedWithWhatWasExpected) {
  struct Case {
    const char *name;
    Json object;
    std::function<void(json_read::Reader &)> read;
    std::string error;
  };
  using json_read::Reader;
  const std::vector<Case> cases{
      {"missing", Json::object(), [](Reader &r) { r.integer("id"); }, "missing member `id`"},
      {"null where required", Json{{"id", nullptr}}, [](Reader &r) { r.text("id"); },
       "missing member `id`"},
      {"a float is no integer", Json{{"id", 1.5}}, [](Reader &r) { r.integer("id"); },
       "invalid member `id`: expected an integer"},
      {"past 2^63", Json::parse(R"({"id":18446744073709551615})"),
       [](Reader &r) { r.integer("id"); }, "invalid member `id`: expected an integer"},
      {"out of range", Json{{"rule", 256}}, [](Reader &r) { r.integerIn("rule", 0, 255); },
       "invalid member `rule`: expected an integer from 0 to 255"},
      {"below range", Json{{"rule", -1}}, [](Reader &r) { r.integerIn("rule", 0, 255); },
       "invalid member `rule`: expected an integer from 0 to 255"},
      {"a list one short", Json{{"spells", {4}}}, [](Reader &r) { r.integers<2>("spells"); },
       "invalid member `spells`: expected a list of 2 integers"},
      {"a list with text", Json{{"ids", {1, "2"}}}, [](Reader &r) { r.integers("ids"); },
       "invalid member `ids`: expected a list of integers"},
      {"nullable of another type", Json{{"known", 3}}, [](Reader &r) { r.nullableText("known"); },
       "invalid member `known`: expected a string or null"},
      {"not an object", Json::array(), [](Reader &r) { r.integer("id"); },
       "the members are not an object"},
      {"the first failure sticks", Json{{"b", 1}},
       [](Reader &r) {
         r.text("a");
         r.text("b");
       },
       "missing member `a`"},
  };
  for (const Case &c : cases) {
    Reader r(c.object);
    c.read(r);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error()->kind, ErrorKind::InvalidRequest) << c.name;
    EXPECT_EQ(r.error()->text(), c.error) << c.name;
  }
}

TEST(StrictReader, ReadsWhatIsThereAndNullableMembersMayBeAbsentOrNull) {
  const Json object{{"id", 7},           {"name", "Ahri"},   {"ok", true},
                    {"spells", {4, 14}}, {"delta", nullptr}, {"known", "abc"}};
  json_read::Reader r(object, "command x", "argument");
  EXPECT_EQ(r.integer("id"), 7);
  EXPECT_EQ(r.text("name"), "Ahri");
  EXPECT_TRUE(r.boolean("ok"));
  EXPECT_EQ(r.integers<2>("spells"), (std::array<std::int64_t, 2>{4, 14}));
  EXPECT_EQ(r.nullableInteger("delta"), std::nullopt);
  EXPECT_EQ(r.nullableText("absent"), std::nullopt);
  EXPECT_EQ(r.nullableText("known"), "abc");
  EXPECT_TRUE(r.ok());
  r.boolean("name");
  EXPECT_EQ(r.error()->text(), "command x: invalid argument `name`: expected a boolean");
  EXPECT_EQ(r.integer("id"), 0) << "nothing read after a failure counts";
}

} // namespace
} // namespace dravine
