// What the League Client keeps and how it answers changes, on top of the fake client: the
// champion-select session and its actions, the summoner spells, the rune pages with their
// limit, the current summoner and the item sets. Changes to the session are pushed as session
// events, as the client does. Scripted answers of the fake client still come first, so a test
// can break any single request.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/json.h"
#include "fake_league_client.h"

namespace dravine::test {

class FakeClientModel {
public:
  // How the client treats a lock in: completed by the PATCH, only by the complete POST, or
  // left open whatever is sent.
  enum class LockIn { OnPatch, OnComplete, Never };

  explicit FakeClientModel(FakeLeagueClient &client);

  // Champion select. A new session replaces the current one and is pushed as an update.
  void setSession(Json session);
  // The same for a scenario's next session, keeping what the local player chose through
  // requests (hovers, locks, spells) over the scenario's own values. Without `announce` no
  // event is pushed (the session of a phase change is read, not pushed).
  void playSession(Json session, bool announce = true);
  // The session ends: it answers 404 and a deletion is pushed.
  void endSession();
  Json session() const; // null when there is none
  void setLockIn(LockIn lockIn);
  bool hasOpenOwnAction(std::string_view type) const;
  // The timer ran out on the local player's open action: it completes with the hovered
  // champion, or `fallback` when none is hovered. False when there is no open action.
  bool expireOwnAction(std::string_view type, std::int64_t fallback);

  // Rune pages: the list in the client's order and the number of pages the player may own.
  void setPages(Json pages);
  Json pages() const;
  void setOwnedPageCount(std::int64_t count);
  // The client refuses to delete this page with a 403 although it says it is deletable.
  void refuseDeletion(std::int64_t pageId);

  void setSummoner(Json summoner);
  // The item sets document of a summoner, as the client answers and stores it.
  void setItemSets(std::int64_t summonerId, Json document);
  Json itemSets(std::int64_t summonerId) const; // null when there is none

  struct State;

private:
  FakeLeagueClient &client_;
  std::shared_ptr<State> state_;
};

} // namespace dravine::test
