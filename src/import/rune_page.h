// The rune page import's decisions: which page makes room for the new one, and the bodies
// the client receives. Pure: no request is made here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/json.h"

namespace dravine::import {

struct RunePageInput {
  std::string name;
  std::int64_t primaryStyleId = 0;
  std::int64_t subStyleId = 0;
  std::vector<std::int64_t> perkIds;
  bool operator==(const RunePageInput &) const = default;
};

using SpellPair = std::array<std::int64_t, 2>;

// Pages whose name starts with this were made by us (the page names them "Dravine: " + champion).
inline constexpr std::string_view kOwnPagePrefix = "Dravine";
inline constexpr std::size_t kPageNameCharacters = 25;
inline constexpr std::size_t kPerkCount = 9;

// A new page fits without giving one up.
struct FreeSlot {
  bool operator==(const FreeSlot &) const = default;
};
// Our own earlier page goes to make room.
struct OwnPage {
  std::int64_t id = 0;
  bool operator==(const OwnPage &) const = default;
};
// Every slot is used by the player's pages: this one would have to go.
struct PagesFull {
  std::int64_t id = 0;
  std::string name;
  bool operator==(const PagesFull &) const = default;
};
using PagePlan = std::variant<FreeSlot, OwnPage, PagesFull>;

// `pages` is the client's page list; anything but an array counts as no pages.
PagePlan choosePagePlan(const Json &pages, std::int64_t ownedPageCount);
// The inventory's "ownedPageCount"; missing, not an integer or below 1 gives 0.
std::int64_t ownedPageCount(const Json &inventory);

// The page as the client receives it: current, the name cut to 25 characters, the styles and
// the perks in the given order. Members in alphabetical order.
Json runePageBody(const RunePageInput &page);
Json spellsBody(const SpellPair &spells);

// The command arguments, read strictly: nothing when a member is missing or of the wrong type.
// The number of perks is not checked here; the command answers a wrong count itself.
std::optional<RunePageInput> runePageInputFromJson(const Json &value);
// Exactly two integers.
std::optional<SpellPair> spellPairFromJson(const Json &value);

} // namespace dravine::import
