// The rune page and item set imports: read what the client holds, decide, then write.
#include <chrono>

#include "actions/commands.h"
#include "common/json_read.h"
#include "common/log.h"
#include "lcu/requests.h"

namespace dravine::actions {

namespace asio = boost::asio;

namespace {

constexpr const char *kPagesPath = "/lol-perks/v1/pages";
constexpr const char *kInventoryPath = "/lol-perks/v1/inventory";
constexpr const char *kMySelectionPath = "/lol-champ-select/v1/session/my-selection";
constexpr const char *kCurrentSummonerPath = "/lol-summoner/v1/current-summoner";

// Texts quoted in log lines are escaped like JSON strings, so a line always reads back.
std::string jsonQuoted(const std::string &text) { return dumpJson(Json(text)); }

std::string spellsText(const std::optional<import::SpellPair> &spells) {
  if (!spells) return "None";
  return "Some([" + std::to_string((*spells)[0]) + ", " + std::to_string((*spells)[1]) + "])";
}

// A read where not found counts as nothing (null).
Result<Json> orNull(Result<Json> answer) {
  if (!answer && answer.error().kind == ErrorKind::NotFound) return Json(nullptr);
  return answer;
}

// Imported, or the name of the page that would have to go (nothing was changed).
using RuneOutcome = std::optional<std::string>;

asio::awaitable<Result<RuneOutcome>> writeRunePage(const ClientAccess &access,
                                                   const import::RunePageInput &page,
                                                   const std::optional<import::SpellPair> &spells,
                                                   bool replace) {
  Result<lcu::LcuClient> found = co_await lcu::findClient(access.environment);
  if (!found) co_return fail(found.error());
  const lcu::LcuClient &client = *found;
  if (page.perkIds.size() != import::kPerkCount)
    co_return fail(ErrorKind::InvalidRequest,
                   {"expected 9 perk ids, got " + std::to_string(page.perkIds.size())});
  Result<void> inChampSelect = co_await ensureChampSelect(client);
  if (!inChampSelect) co_return fail(inChampSelect.error());

  Result<Json> pages = orNull(co_await lcu::lcuGet(client, kPagesPath));
  if (!pages) co_return fail(pages.error());
  Result<Json> inventory = orNull(co_await lcu::lcuGet(client, kInventoryPath));
  if (!inventory) co_return fail(inventory.error());

  const import::PagePlan plan = import::choosePagePlan(*pages, import::ownedPageCount(*inventory));
  std::optional<std::int64_t> giveUp;
  if (const auto *full = std::get_if<import::PagesFull>(&plan)) {
    if (!replace) co_return RuneOutcome(full->name);
    giveUp = full->id;
  } else if (const auto *own = std::get_if<import::OwnPage>(&plan)) {
    giveUp = own->id;
  }

  // The page given up goes first: the client refuses a new page while every slot is taken.
  if (giveUp) {
    Result<Json> deleted = co_await lcu::lcuSend(
        client, "DELETE", std::string(kPagesPath) + "/" + std::to_string(*giveUp), std::nullopt);
    if (!deleted) co_return fail(deleted.error());
  }
  Result<Json> created =
      co_await lcu::lcuSend(client, "POST", kPagesPath, import::runePageBody(page));
  if (!created) co_return fail(created.error());
  if (spells) {
    Result<Json> selected =
        co_await lcu::lcuSend(client, "PATCH", kMySelectionPath, import::spellsBody(*spells));
    if (!selected) co_return fail(selected.error());
  }
  co_return RuneOutcome();
}

asio::awaitable<Result<void>> writeItemSet(const ClientAccess &access,
                                           const import::ItemSetInput &set) {
  Result<lcu::LcuClient> found = co_await lcu::findClient(access.environment);
  if (!found) co_return fail(found.error());
  const lcu::LcuClient &client = *found;
  Result<void> inChampSelect = co_await ensureChampSelect(client);
  if (!inChampSelect) co_return fail(inChampSelect.error());

  Result<Json> summoner = co_await lcu::lcuGet(client, kCurrentSummonerPath);
  if (!summoner && summoner.error().kind == ErrorKind::NotFound)
    co_return fail(ErrorKind::NotFound, {"no summoner"});
  if (!summoner) co_return fail(summoner.error());
  std::optional<std::int64_t> summonerId = json_read::integerAt(*summoner, "summonerId");
  if (!summonerId) co_return fail(ErrorKind::Malformed, {"no summoner id"});
  const Json accountId = summoner->is_object() ? summoner->value("accountId", Json()) : Json();

  const std::string path = "/lol-item-sets/v1/item-sets/" + std::to_string(*summonerId) + "/sets";
  Result<Json> current = orNull(co_await lcu::lcuGet(client, path));
  if (!current) co_return fail(current.error());
  // The whole document is made before its one write: a failure leaves the player's sets as
  // they were.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  Json document = import::itemSetsDocument(*current, import::buildItemSet(set), accountId, now);
  Result<Json> written = co_await lcu::lcuSend(client, "PUT", path, std::move(document));
  if (!written) co_return fail(written.error());
  co_return Result<void>();
}

} // namespace

Json runeImportAnswer(const std::optional<std::string> &fullPage) {
  if (fullPage) return Json{{"status", "pagesFull"}, {"pageName", *fullPage}};
  return Json{{"status", "imported"}};
}

asio::awaitable<Result<Json>> importRunes(ClientAccess access, import::RunePageInput page,
                                          std::optional<import::SpellPair> spells, bool replace) {
  const std::string label = "rune page " + jsonQuoted(page.name) + " (spells " +
                            spellsText(spells) + ", replace " + (replace ? "true" : "false") + ")";
  Result<RuneOutcome> outcome = co_await writeRunePage(access, page, spells, replace);
  if (!outcome) {
    commandLog(label, fail(outcome.error()));
    co_return fail(outcome.error());
  }
  if (const std::optional<std::string> &fullPage = *outcome) {
    commandLog(label, "PagesFull { page_name: " + jsonQuoted(*fullPage) + " }");
    co_return runeImportAnswer(fullPage);
  }
  commandLog(label, "Imported");
  co_return runeImportAnswer(std::nullopt);
}

asio::awaitable<Result<Json>> importItemSet(ClientAccess access, import::ItemSetInput set) {
  const std::string label =
      "item set " + jsonQuoted(set.title) + " (" + std::to_string(set.blocks.size()) + " blocks)";
  Result<void> outcome = co_await writeItemSet(access, set);
  if (!outcome) {
    commandLog(label, fail(outcome.error()));
    co_return fail(outcome.error());
  }
  commandLog(label, "()");
  co_return Json(nullptr);
}

} // namespace dravine::actions
