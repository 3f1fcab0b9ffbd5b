// The item set import's documents: our set for a champion, and the player's item sets with
// it in place of our earlier one. Pure: no request is made here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"

namespace dravine::import {

struct ItemBlock {
  std::string title;
  std::vector<std::int64_t> itemIds;
  bool operator==(const ItemBlock &) const = default;
};

struct ItemSetInput {
  std::int64_t championId = 0;
  std::string title;
  std::vector<ItemBlock> blocks;
  bool operator==(const ItemSetInput &) const = default;
};

// "dravine-" + the champion id: how we recognise our own set for a champion.
std::string itemSetUid(std::int64_t championId);

// The set as the client stores it, members in alphabetical order; item ids as decimal texts.
Json buildItemSet(const ItemSetInput &set);

// The document to write back: every set of `current` (the document read, null when there
// was none) except the one with the new set's uid, in order, then the new set; the document's
// own "accountId" unless missing or null, else `summonerAccountId`, left out when that is null
// too; its "timestamp" when that is an integer, else `nowMilliseconds` (the client's schema
// says int64 for both, never null).
Json itemSetsDocument(const Json &current, const Json &newSet, const Json &summonerAccountId,
                      std::int64_t nowMilliseconds);

// The command argument, read strictly: nothing when a member is missing or of the wrong type.
std::optional<ItemSetInput> itemSetInputFromJson(const Json &value);

} // namespace dravine::import
