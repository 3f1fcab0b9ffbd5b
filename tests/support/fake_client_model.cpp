#include "fake_client_model.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "common/json_read.h"
#include "lcu/events.h"
#include "lcu/session.h"

namespace dravine::test {

namespace {

constexpr std::string_view kSessionPath = "/lol-champ-select/v1/session";
constexpr std::string_view kActionsPrefix = "/lol-champ-select/v1/session/actions/";
constexpr std::string_view kMySelectionPath = "/lol-champ-select/v1/session/my-selection";
constexpr std::string_view kPagesPath = "/lol-perks/v1/pages";
constexpr std::string_view kInventoryPath = "/lol-perks/v1/inventory";
constexpr std::string_view kSummonerPath = "/lol-summoner/v1/current-summoner";
constexpr std::string_view kItemSetsPrefix = "/lol-item-sets/v1/item-sets/";

using json_read::booleanAt;
using json_read::integerAt;
using json_read::textAt;

// The client's error body.
FakeAnswer rpcError(unsigned status, const std::string &message) {
  return FakeAnswer::json(Json{{"errorCode", "RPC_ERROR"},
                               {"httpStatus", status},
                               {"implementationDetails", Json::object()},
                               {"message", message}},
                          status);
}

FakeAnswer noSession() { return rpcError(404, "No active delegate"); }

// A refused change of a champion-select action, with the status the client names.
FakeAnswer actionRefused(const std::string &status) {
  return rpcError(400, "Unable to process action change: Received status Error: " + status);
}

// The decimal number between a prefix and a suffix of the path, such as an action id.
std::optional<std::int64_t> idIn(std::string_view path, std::string_view prefix,
                                 std::string_view suffix = {}) {
  if (!path.starts_with(prefix) || !path.ends_with(suffix)) return std::nullopt;
  if (path.size() <= prefix.size() + suffix.size()) return std::nullopt;
  std::string_view digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || value > 100'000'000'000'000) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

template <class Visit> void forEachAction(Json &session, Visit visit) {
  auto actions = session.find("actions");
  if (actions == session.end() || !actions->is_array()) return;
  for (Json &group : *actions) {
    if (!group.is_array()) continue;
    for (Json &action : group)
      if (action.is_object()) visit(action);
  }
}

Json *findAction(Json &session, std::int64_t id) {
  Json *found = nullptr;
  forEachAction(session, [&](Json &action) {
    if (!found && integerAt(action, "id") == id) found = &action;
  });
  return found;
}

Json *localCell(Json &session) {
  auto local = integerAt(session, "localPlayerCellId");
  auto team = session.find("myTeam");
  if (!local || team == session.end() || !team->is_array()) return nullptr;
  for (Json &cell : *team)
    if (integerAt(cell, "cellId") == local) return &cell;
  return nullptr;
}

bool isOwn(const Json &session, const Json &action) {
  auto local = integerAt(session, "localPlayerCellId");
  return local && integerAt(action, "actorCellId") == local;
}

// Why a champion can no longer be chosen: the status the client answers, or nothing.
std::optional<std::string> takenStatus(Json &session, std::int64_t champion) {
  std::optional<std::string> status;
  forEachAction(session, [&](Json &action) {
    if (status || booleanAt(action, "completed") != true) return;
    if (integerAt(action, "championId") != champion) return;
    status =
        textAt(action, "type") == "ban" ? "CHAMPION_ALREADY_BANNED" : "CHAMPION_ALREADY_PICKED";
  });
  return status;
}

bool isDeletable(const Json &page) { return booleanAt(page, "isDeletable") == true; }

} // namespace

struct FakeClientModel::State {
  mutable std::mutex lock;
  Json session; // null: no champion select
  LockIn lockIn = LockIn::OnPatch;
  // What the local player chose through requests, kept over a scenario's sessions.
  std::map<std::int64_t, Json> actionChoices;
  Json cellChoices = Json::object();

  Json pages = Json::array();
  std::int64_t ownedPageCount = 0;
  std::int64_t nextPageId = 1'000'000;
  std::set<std::int64_t> refusedDeletions;

  Json summoner;
  std::map<std::int64_t, Json> itemSets;

  // Marks the action done, as the client does when a lock in goes through.
  void complete(Json &action) {
    action["completed"] = true;
    action["isInProgress"] = false;
    const std::int64_t champion = integerAt(action, "championId", 0);
    if (textAt(action, "type") == "pick") {
      if (Json *cell = localCell(session)) (*cell)["championId"] = champion;
      cellChoices["championId"] = champion;
    } else if (const char *side = booleanAt(action, "isAllyAction") == true ? "/bans/myTeamBans"
                                                                            : "/bans/theirTeamBans";
               session.contains(Json::json_pointer(side))) {
      Json &bans = session[Json::json_pointer(side)];
      if (bans.is_array()) bans.push_back(champion);
    }
    remember(action);
  }

  void remember(const Json &action) {
    actionChoices[integerAt(action, "id", -1)] =
        Json{{"championId", action.value("championId", Json(0))},
             {"completed", booleanAt(action, "completed") == true}};
  }

  void hover(Json &action, std::int64_t champion) {
    action["championId"] = champion;
    if (textAt(action, "type") == "pick") {
      if (Json *cell = localCell(session)) (*cell)["championPickIntent"] = champion;
      cellChoices["championPickIntent"] = champion;
    }
    remember(action);
  }

  void keepLocalChoices() {
    forEachAction(session, [&](Json &action) {
      if (!isOwn(session, action)) return;
      auto choice = actionChoices.find(integerAt(action, "id", -1));
      if (choice == actionChoices.end()) return;
      action["championId"] = choice->second["championId"];
      if (choice->second["completed"] == true) {
        action["completed"] = true;
        action["isInProgress"] = false;
      }
    });
    if (Json *cell = localCell(session))
      for (const auto &[key, value] : cellChoices.items())
        (*cell)[key] = value;
  }

  // PATCH of an action: a hover, or a lock in when "completed" is true.
  FakeAnswer patchAction(std::int64_t id, const Json &body, bool &changed) {
    if (session.is_null()) return noSession();
    Json *action = findAction(session, id);
    if (!action) return rpcError(404, "No action with id " + std::to_string(id));
    if (!body.is_object()) return rpcError(400, "The body is not an action");
    auto champion = body.contains("championId") ? json_read::integer(body.at("championId"))
                                                : integerAt(*action, "championId");
    if (!champion) return rpcError(400, "championId is not an integer");
    const bool lock = booleanAt(body, "completed") == true;
    if (!isOwn(session, *action)) return actionRefused("INVALID_ACTOR");
    if (booleanAt(*action, "completed") == true) return actionRefused("ACTION_ALREADY_COMPLETED");
    // A pick may be shown before its turn (the pick intent); a ban or a lock in may not.
    const bool inProgress = booleanAt(*action, "isInProgress") == true;
    if (!inProgress && (lock || textAt(*action, "type") != "pick"))
      return actionRefused("ACTION_NOT_IN_PROGRESS");
    if (*champion > 0) {
      if (auto taken = takenStatus(session, *champion)) return actionRefused(*taken);
    }
    if (lock && *champion == 0) return actionRefused("INVALID_CHAMPION");
    hover(*action, *champion);
    if (lock && lockIn == LockIn::OnPatch) complete(*action);
    changed = true;
    return FakeAnswer::empty();
  }

  FakeAnswer completeAction(std::int64_t id, bool &changed) {
    if (session.is_null()) return noSession();
    Json *action = findAction(session, id);
    if (!action) return rpcError(404, "No action with id " + std::to_string(id));
    if (!isOwn(session, *action)) return actionRefused("INVALID_ACTOR");
    if (booleanAt(*action, "completed") == true) return actionRefused("ACTION_ALREADY_COMPLETED");
    if (booleanAt(*action, "isInProgress") != true) return actionRefused("ACTION_NOT_IN_PROGRESS");
    if (integerAt(*action, "championId", 0) == 0) return actionRefused("INVALID_CHAMPION");
    if (lockIn != LockIn::Never) {
      complete(*action);
      changed = true;
    }
    return FakeAnswer::empty();
  }

  FakeAnswer patchMySelection(const Json &body, bool &changed) {
    if (session.is_null()) return noSession();
    if (!body.is_object()) return rpcError(400, "The body is not a selection");
    Json *cell = localCell(session);
    if (!cell) return rpcError(400, "No local player");
    for (const char *key : {"spell1Id", "spell2Id"}) {
      if (!body.contains(key)) continue;
      auto spell = json_read::integer(body.at(key));
      if (!spell) return rpcError(400, std::string(key) + " is not an integer");
      (*cell)[key] = *spell;
      cellChoices[key] = *spell;
    }
    changed = true;
    return FakeAnswer::empty();
  }

  FakeAnswer createPage(const Json &body) {
    auto name = textAt(body, "name");
    auto primary = integerAt(body, "primaryStyleId");
    auto sub = integerAt(body, "subStyleId");
    const Json *perks = body.is_object() && body.contains("selectedPerkIds")
                            ? &body.at("selectedPerkIds")
                            : nullptr;
    if (!name || !primary || !sub || !perks || !perks->is_array() || perks->size() != 9)
      return rpcError(400, "Invalid perk page");
    std::int64_t used = 0;
    for (const Json &page : pages)
      used += isDeletable(page);
    if (used >= ownedPageCount) return rpcError(400, "Max pages reached");
    const bool current = booleanAt(body, "current") == true;
    if (current) {
      for (Json &page : pages)
        page["current"] = false;
    }
    Json page{{"autoModifiedSelections", Json::array()},
              {"current", current},
              {"id", nextPageId++},
              {"isDeletable", true},
              {"isEditable", true},
              {"isValid", true},
              {"name", *name},
              {"order", 0},
              {"primaryStyleId", *primary},
              {"selectedPerkIds", *perks},
              {"subStyleId", *sub}};
    pages.push_back(page);
    return FakeAnswer::json(page);
  }

  FakeAnswer deletePage(std::int64_t id) {
    for (auto it = pages.begin(); it != pages.end(); ++it) {
      if (integerAt(*it, "id") != id) continue;
      if (refusedDeletions.contains(id))
        return rpcError(403, "Error response for DELETE /lol-perks/v1/pages/" + std::to_string(id) +
                                 ": the page cannot be deleted now");
      if (!isDeletable(*it)) return rpcError(400, "Page is not deletable");
      const bool wasCurrent = booleanAt(*it, "current") == true;
      pages.erase(it);
      if (wasCurrent && !pages.empty()) pages.front()["current"] = true;
      return FakeAnswer::empty();
    }
    return rpcError(404, "Page " + std::to_string(id) + " not found");
  }

  FakeAnswer putItemSets(std::int64_t summonerId, const Json &body) {
    if (!body.is_object() || !body.contains("itemSets") || !body.at("itemSets").is_array())
      return rpcError(400, "Invalid item sets");
    itemSets[summonerId] = body;
    return FakeAnswer::empty(201);
  }

  // Everything the model answers; nothing for the requests it does not know.
  std::optional<FakeAnswer> answer(const RecordedRequest &request, bool &sessionChanged) {
    std::string_view path = request.target;
    path = path.substr(0, path.find('?'));
    const std::string &method = request.method;
    const Json body = Json::parse(request.body, nullptr, false);

    if (path == kSessionPath && method == "GET")
      return session.is_null() ? noSession() : FakeAnswer::json(session);
    if (path == kMySelectionPath && method == "PATCH")
      return patchMySelection(body, sessionChanged);
    if (auto id = idIn(path, kActionsPrefix, "/complete"); id && method == "POST")
      return completeAction(*id, sessionChanged);
    if (auto id = idIn(path, kActionsPrefix); id && method == "PATCH")
      return patchAction(*id, body, sessionChanged);

    if (path == kPagesPath && method == "GET") return FakeAnswer::json(pages);
    if (path == kPagesPath && method == "POST") return createPage(body);
    if (auto id = idIn(path, std::string(kPagesPath) + "/"); id && method == "DELETE")
      return deletePage(*id);
    if (path == kInventoryPath && method == "GET")
      return FakeAnswer::json(
          Json{{"isCustomPageCreationUnlocked", true}, {"ownedPageCount", ownedPageCount}});

    if (path == kSummonerPath && method == "GET")
      return summoner.is_null() ? rpcError(404, "No current summoner") : FakeAnswer::json(summoner);
    if (auto id = idIn(path, kItemSetsPrefix, "/sets")) {
      auto document = itemSets.find(*id);
      if (method == "GET")
        return document == itemSets.end() ? rpcError(404, "No item sets")
                                          : FakeAnswer::json(document->second);
      if (method == "PUT") return putItemSets(*id, body);
    }
    return std::nullopt;
  }
};

FakeClientModel::FakeClientModel(FakeLeagueClient &client)
    : client_(client), state_(std::make_shared<State>()) {
  client.handle([state = state_, client = &client](const RecordedRequest &request) {
    bool sessionChanged = false;
    std::optional<FakeAnswer> answer;
    Json pushed;
    {
      std::lock_guard guard(state->lock);
      answer = state->answer(request, sessionChanged);
      if (sessionChanged) pushed = state->session;
    }
    // Like the client, the change goes out as an event before the answer.
    if (sessionChanged)
      client->push(lcu::kSessionEvent, std::string(kSessionPath), "Update", pushed);
    return answer;
  });
}

void FakeClientModel::setSession(Json session) {
  {
    std::lock_guard guard(state_->lock);
    state_->session = session;
    state_->actionChoices.clear();
    state_->cellChoices = Json::object();
  }
  client_.push(lcu::kSessionEvent, std::string(kSessionPath), "Update", session);
}

void FakeClientModel::playSession(Json session, bool announce) {
  Json pushed;
  {
    std::lock_guard guard(state_->lock);
    state_->session = std::move(session);
    state_->keepLocalChoices();
    pushed = state_->session;
  }
  if (announce) client_.push(lcu::kSessionEvent, std::string(kSessionPath), "Update", pushed);
}

void FakeClientModel::endSession() {
  {
    std::lock_guard guard(state_->lock);
    state_->session = nullptr;
    state_->actionChoices.clear();
    state_->cellChoices = Json::object();
  }
  client_.push(lcu::kSessionEvent, std::string(kSessionPath), "Delete", nullptr);
}

Json FakeClientModel::session() const {
  std::lock_guard guard(state_->lock);
  return state_->session;
}

void FakeClientModel::setLockIn(LockIn lockIn) {
  std::lock_guard guard(state_->lock);
  state_->lockIn = lockIn;
}

bool FakeClientModel::hasOpenOwnAction(std::string_view type) const {
  std::lock_guard guard(state_->lock);
  return lcu::findOwnAction(state_->session, type).has_value();
}

bool FakeClientModel::expireOwnAction(std::string_view type, std::int64_t fallback) {
  Json pushed;
  {
    std::lock_guard guard(state_->lock);
    auto open = lcu::findOwnAction(state_->session, type);
    if (!open) return false;
    Json *action = findAction(state_->session, open->id);
    if (!action) return false;
    state_->hover(*action, open->championId != 0 ? open->championId : fallback);
    state_->complete(*action);
    pushed = state_->session;
  }
  client_.push(lcu::kSessionEvent, std::string(kSessionPath), "Update", pushed);
  return true;
}

void FakeClientModel::setPages(Json pages) {
  std::lock_guard guard(state_->lock);
  state_->pages = std::move(pages);
}

Json FakeClientModel::pages() const {
  std::lock_guard guard(state_->lock);
  return state_->pages;
}

void FakeClientModel::setOwnedPageCount(std::int64_t count) {
  std::lock_guard guard(state_->lock);
  state_->ownedPageCount = count;
}

void FakeClientModel::refuseDeletion(std::int64_t pageId) {
  std::lock_guard guard(state_->lock);
  state_->refusedDeletions.insert(pageId);
}

void FakeClientModel::setSummoner(Json summoner) {
  std::lock_guard guard(state_->lock);
  state_->summoner = std::move(summoner);
}

void FakeClientModel::setItemSets(std::int64_t summonerId, Json document) {
  std::lock_guard guard(state_->lock);
  state_->itemSets[summonerId] = std::move(document);
}

Json FakeClientModel::itemSets(std::int64_t summonerId) const {
  std::lock_guard guard(state_->lock);
  auto it = state_->itemSets.find(summonerId);
  return it == state_->itemSets.end() ? Json() : it->second;
}

} // namespace dravine::test
