#include "lcu/session.h"

#include "common/json_read.h"
#include "common/log.h"

namespace dravine::lcu {

namespace {

using json_read::booleanAt;
using json_read::integerAt;
using json_read::textAt;

const Json *member(const Json &object, const char *key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json *arrayMember(const Json &object, const char *key) {
  const Json *value = member(object, key);
  return value && value->is_array() ? value : nullptr;
}

// Actions come in groups (arrays); anything else at the top level is skipped.
template <class Visit> void visitActions(const Json &actions, Visit visit) {
  for (const Json &group : actions) {
    if (!group.is_array()) continue;
    for (const Json &action : group) {
      if (action.is_object()) visit(action);
    }
  }
}

bool isTrue(const Json &object, const char *key) { return booleanAt(object, key) == true; }

std::string joinIds(const std::vector<std::int64_t> &ids) {
  std::string text = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(ids[i]);
  }
  return text + "]";
}

} // namespace

std::vector<std::int64_t> collectBans(const Json &session, std::string_view key) {
  std::vector<std::int64_t> bans;
  const Json *list = json_read::at(session, "/bans/" + std::string(key));
  if (!list || !list->is_array()) return bans;
  for (const Json &element : *list) {
    auto id = json_read::integer(element);
    if (id && *id > 0) bans.push_back(*id);
  }
  return bans;
}

std::optional<OwnAction> findOwnAction(const Json &session, std::string_view type) {
  auto local = integerAt(session, "localPlayerCellId");
  const Json *actions = arrayMember(session, "actions");
  if (!local || !actions) return std::nullopt;
  std::optional<OwnAction> found;
  visitActions(*actions, [&](const Json &action) {
    if (found) return;
    if (integerAt(action, "actorCellId") != local) return;
    if (textAt(action, "type") != type) return;
    if (isTrue(action, "completed")) return;
    found = OwnAction{integerAt(action, "id", -1), integerAt(action, "championId", 0),
                      booleanAt(action, "isInProgress").value_or(false)};
  });
  return found;
}

ChampSelect reduceSession(const Json &session, std::optional<std::int64_t> queueId) {
  ChampSelect result;
  result.queueId = queueId;
  result.isRankedSoloDuo = queueId == kRankedSoloDuoQueue;
  auto local = integerAt(session, "localPlayerCellId");

  if (const Json *team = arrayMember(session, "myTeam")) {
    int allies = 0;
    for (const Json &element : *team) {
      TeamCell cell;
      cell.cellId = integerAt(element, "cellId", -1);
      cell.championId = integerAt(element, "championId", 0);
      cell.championPickIntent = integerAt(element, "championPickIntent", 0);
      auto position = textAt(element, "assignedPosition");
      if (position && !position->empty()) cell.assignedPosition = position;
      cell.spell1Id = integerAt(element, "spell1Id");
      cell.spell2Id = integerAt(element, "spell2Id");
      cell.isLocalPlayer = local && *local == cell.cellId;
      cell.label = cell.isLocalPlayer ? "You" : "Ally " + std::to_string(++allies);
      result.myTeam.push_back(std::move(cell));
    }
  }
  if (const Json *team = arrayMember(session, "theirTeam")) {
    for (const Json &element : *team)
      result.theirTeam.push_back(
          EnemyCell{integerAt(element, "cellId", -1), integerAt(element, "championId", 0)});
  }

  const Json *actions = arrayMember(session, "actions");
  if (actions) {
    visitActions(*actions, [&](const Json &action) {
      if (textAt(action, "type") != "ban" || !isTrue(action, "completed")) return;
      auto champion = integerAt(action, "championId");
      if (!champion || *champion <= 0) return;
      (isTrue(action, "isAllyAction") ? result.myBans : result.theirBans).push_back(*champion);
    });
  }
  if (!actions || (result.myBans.empty() && result.theirBans.empty())) {
    result.myBans = collectBans(session, "myTeamBans");
    result.theirBans = collectBans(session, "theirTeamBans");
  }

  if (const Json *phase = json_read::at(session, "/timer/phase"); phase && phase->is_string())
    result.timerPhase = phase->get<std::string>();
  if (auto ban = findOwnAction(session, "ban"))
    result.myBan = BanTurn{ban->championId, ban->isInProgress};
  return result;
}

std::string sessionLogText(const ChampSelect &c) {
  std::vector<std::int64_t> mine, theirs;
  for (const TeamCell &cell : c.myTeam)
    mine.push_back(cell.championId);
  for (const EnemyCell &cell : c.theirTeam)
    theirs.push_back(cell.championId);
  std::string phase = c.timerPhase ? "Some(" + dumpJson(Json(*c.timerPhase)) + ")" : "None";
  return "phase " + phase + ", my picks " + joinIds(mine) + ", enemy picks " + joinIds(theirs);
}

void applySession(Bridge &bridge, const Json &session) {
  ChampSelect reduced = reduceSession(session, bridge.snapshotState().queueId);
  hostLog(LogArea::ChampSelect, sessionLogText(reduced));
  bridge.updateState([&](BridgeState &s) { s.champSelect = std::move(reduced); });
}

} // namespace dravine::lcu
