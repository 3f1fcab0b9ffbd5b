#include "import/item_set.h"

#include <algorithm>

#include "common/json_read.h"

namespace dravine::import {

namespace {

const Json *member(const Json &object, const char *key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An item listed twice (two potions to start) is one entry with its count, as the client's shop
// shows it.
Json blockObject(const ItemBlock &block) {
  Json items = Json::array();
  for (std::int64_t id : block.itemIds) {
    const std::string text = std::to_string(id);
    auto same = std::find_if(items.begin(), items.end(),
                             [&](const Json &item) { return item["id"] == text; });
    if (same != items.end())
      (*same)["count"] = (*same)["count"].get<int>() + 1;
    else
      items.push_back(Json{{"count", 1}, {"id", text}});
  }
  return Json{{"hideIfSummonerSpell", ""},
              {"items", std::move(items)},
              {"showIfSummonerSpell", ""},
              {"type", block.title}};
}

std::optional<ItemBlock> blockFromJson(const Json &value) {
  json_read::Reader r(value);
  ItemBlock block{r.text("title"), r.integers("itemIds")};
  if (!r.ok()) return std::nullopt;
  return block;
}

} // namespace

std::string itemSetUid(std::int64_t championId) { return "dravine-" + std::to_string(championId); }

Json buildItemSet(const ItemSetInput &set) {
  Json blocks = Json::array();
  for (const ItemBlock &block : set.blocks)
    blocks.push_back(blockObject(block));
  return Json{{"associatedChampions", Json::array({set.championId})},
              {"associatedMaps", Json::array({11})},
              {"blocks", std::move(blocks)},
              {"map", "any"},
              {"mode", "any"},
              {"preferredItemSlots", Json::array()},
              {"sortrank", 0},
              {"startedFrom", "blank"},
              {"title", set.title},
              {"type", "custom"},
              {"uid", itemSetUid(set.championId)}};
}

Json itemSetsDocument(const Json &current, const Json &newSet, const Json &summonerAccountId,
                      std::int64_t nowMilliseconds) {
  const Json uid = newSet.is_object() ? newSet.value("uid", Json()) : Json();
  Json sets = Json::array();
  if (const Json *old = member(current, "itemSets"); old && old->is_array()) {
    for (const Json &set : *old) {
      const Json *setUid = member(set, "uid");
      if ((setUid ? *setUid : Json()) != uid) sets.push_back(set);
    }
  }
  sets.push_back(newSet);
  const Json *ownAccount = member(current, "accountId");
  const Json &accountId = ownAccount && !ownAccount->is_null() ? *ownAccount : summonerAccountId;
  const Json *timestamp = member(current, "timestamp");
  Json document = Json::object();
  if (!accountId.is_null()) document["accountId"] = accountId;
  document["itemSets"] = std::move(sets);
  document["timestamp"] =
      timestamp && json_read::integer(*timestamp) ? *timestamp : Json(nowMilliseconds);
  return document;
}

std::optional<ItemSetInput> itemSetInputFromJson(const Json &value) {
  json_read::Reader r(value);
  ItemSetInput set{r.integer("championId"), r.text("title"), {}};
  const Json *blocks = r.member("blocks");
  if (!r.ok() || !blocks->is_array()) return std::nullopt;
  for (const Json &element : *blocks) {
    auto block = blockFromJson(element);
    if (!block) return std::nullopt;
    set.blocks.push_back(std::move(*block));
  }
  return set;
}

} // namespace dravine::import
