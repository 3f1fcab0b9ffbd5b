/*
 * Checks that getGame answers the whole game as JSON when the client's reply can be read, null
 * when the client lacks the game or the reply does not read as one, and an error text when another
 * HTTP status comes back or no client runs.
 */
#include "client_fixture.h"
#include "journal/game_fixtures.h"
#include "journal/games.h"
#include "journal/sync.h"

namespace dravine::actions {
namespace {

using test::errorText;
using test::FakeAnswer;
using test::runSync;
using test::wholeGame;

std::string gamePath(std::int64_t id) { return journal::kGamePathPrefix + std::to_string(id); }

class GetGameTest : public test::ClientCommandsTest {};

TEST_F(GetGameTest, AnswersTheWholeGameOrNull) {
  fake.answerJson(gamePath(9), wholeGame(9));
  fake.answer("GET", gamePath(10), FakeAnswer{500, "{}"});
  fake.answerJson(gamePath(11), Json{{"gameId", "11"}});

  EXPECT_EQ(runSync(getGame(access(), 9)).value(), toJson(*journal::readWholeGame(wholeGame(9))));
  EXPECT_EQ(runSync(getGame(access(), 12)).value(), Json(nullptr)) << "a game the client lacks";
  EXPECT_EQ(runSync(getGame(access(), 11)).value(), Json(nullptr)) << "a game that does not read";
  EXPECT_EQ(errorText(runSync(getGame(access(), 10))),
            gamePath(10) + ": HTTP 500 Internal Server Error");
  // Game 9 still has its answer, so this error comes from the missing client alone.
  clientRunning = false;
  EXPECT_EQ(errorText(runSync(getGame(access(), 9))), "noClient");
}

} // namespace
} // namespace dravine::actions
