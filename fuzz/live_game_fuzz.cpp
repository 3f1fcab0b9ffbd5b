// The game's "allgamedata" answer as the live poller reads it: the reduction the page is sent,
// the game's end, and the log line of a failed read.
#include "common/json_read.h"
#include "common/utf8.h"
#include "fuzz_support.h"
#include "live/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  std::string_view text = fuzz::asText(data, size);
  auto body = parseJson(text);
  if (!body) {
    // The poller logs the parser's complaint; the detail stays one escaped JSON text.
    std::string line =
        live::statusLogText({LiveStatusKind::Error, "invalid JSON: " + std::string(text)});
    FUZZ_CHECK(line.starts_with("Error(") && line.ends_with(")"));
    auto detail = parseJson(std::string_view(line).substr(6, line.size() - 7));
    FUZZ_CHECK(detail && detail->is_string());
    if (isValidUtf8(text))
      FUZZ_CHECK(detail->get<std::string>() == "invalid JSON: " + std::string(text));
    return 0;
  }
  LiveGame game = live::reduceGameData(*body);
  const bool ended = live::hasGameEnded(*body);

  const Json *players = json_read::at(*body, "/allPlayers");
  FUZZ_CHECK(game.players.size() == (players && players->is_array() ? players->size() : 0));
  const Json *events = json_read::at(*body, "/events/Events");
  FUZZ_CHECK(game.eventCount == (events && events->is_array() ? events->size() : 0));
  FUZZ_CHECK(!ended || game.eventCount > 0);
  // Without a name of its own nobody is the active player.
  const Json *active = json_read::at(*body, "/activePlayer");
  if (!active || !active->is_object())
    for (const LivePlayer &player : game.players)
      FUZZ_CHECK(!player.isActivePlayer);

  // What the page receives reads back as the same value.
  Json page = toJson(game);
  auto again = parseJson(dumpJson(page));
  FUZZ_CHECK(again && *again == page);
  return 0;
}
