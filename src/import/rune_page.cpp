#include "import/rune_page.h"

#include "common/json_read.h"
#include "common/utf8.h"

namespace dravine::import {

namespace {

bool isDeletable(const Json &page) { return json_read::booleanAt(page, "isDeletable") == true; }

bool isOwnPage(const Json &page) {
  auto name = json_read::textAt(page, "name");
  return name && name->starts_with(kOwnPagePrefix);
}

std::optional<std::vector<std::int64_t>> integerList(const Json &value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::int64_t> list;
  for (const Json &element : value) {
    auto number = json_read::integer(element);
    if (!number) return std::nullopt;
    list.push_back(*number);
  }
  return list;
}

} // namespace

PagePlan choosePagePlan(const Json &pages, std::int64_t ownedPageCount) {
  std::vector<const Json *> deletable;
  if (pages.is_array()) {
    for (const Json &page : pages)
      if (isDeletable(page)) deletable.push_back(&page);
  }
  if (deletable.empty()) return FreeSlot{};
  for (const Json *page : deletable)
    if (isOwnPage(*page)) return OwnPage{json_read::integerAt(*page, "id", 0)};
  if (static_cast<std::int64_t>(deletable.size()) < ownedPageCount) return FreeSlot{};
  const Json *given = deletable.front();
  for (const Json *page : deletable) {
    if (json_read::booleanAt(*page, "current") == true) {
      given = page;
      break;
    }
  }
  return PagesFull{json_read::integerAt(*given, "id", 0),
                   json_read::textAt(*given, "name").value_or("")};
}

std::int64_t ownedPageCount(const Json &inventory) {
  std::int64_t owned = json_read::integerAt(inventory, "ownedPageCount", 0);
  return owned < 1 ? 0 : owned;
}

Json runePageBody(const RunePageInput &page) {
  return Json{{"current", true},
              {"name", firstCharacters(page.name, kPageNameCharacters)},
              {"primaryStyleId", page.primaryStyleId},
              {"selectedPerkIds", page.perkIds},
              {"subStyleId", page.subStyleId}};
}

Json spellsBody(const SpellPair &spells) {
  return Json{{"spell1Id", spells[0]}, {"spell2Id", spells[1]}};
}

std::optional<RunePageInput> runePageInputFromJson(const Json &value) {
  json_read::Reader r(value);
  RunePageInput page{r.text("name"), r.integer("primaryStyleId"), r.integer("subStyleId"),
                     r.integers("perkIds")};
  if (!r.ok()) return std::nullopt;
  return page;
}

std::optional<SpellPair> spellPairFromJson(const Json &value) {
  auto list = integerList(value);
  if (!list || list->size() != 2) return std::nullopt;
  return SpellPair{(*list)[0], (*list)[1]};
}

} // namespace dravine::import
