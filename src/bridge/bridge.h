// The one shared object of the host: what it knows, mirrored to every window.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/champ_select.h"
#include "bridge/live_game.h"
#include "bridge/match_history.h"
#include "common/json.h"

namespace dravine {

struct BridgeState {
  bool clientConnected = false;
  std::optional<std::string> clientLocale;
  std::optional<std::string> gameflowPhase;
  std::optional<std::int64_t> queueId;
  std::optional<ChampSelect> champSelect;
  LiveStatus liveStatus;
  std::optional<LiveGame> live;
  std::optional<std::string> lastError;
  bool operator==(const BridgeState &) const = default;
};

Json toJson(const BridgeState &state);

} // namespace dravine

namespace dravine::record {

template <> struct Listing<BridgeState> {
  using T = BridgeState;
  static constexpr auto members = std::tuple{member("clientConnected", &T::clientConnected),
                                             member("clientLocale", &T::clientLocale),
                                             member("gameflowPhase", &T::gameflowPhase),
                                             member("queueId", &T::queueId),
                                             member("champSelect", &T::champSelect),
                                             member("liveStatus", &T::liveStatus),
                                             member("live", &T::live),
                                             member("lastError", &T::lastError)};
};

} // namespace dravine::record

namespace dravine {

// Sends events to every window; failures are ignored by the implementation.
class StateEmitter {
public:
  virtual ~StateEmitter() = default;
  virtual void emitState(const BridgeState &state) = 0;
  virtual void emitHistoryUpdated() = 0;
  virtual void emitAccountUpdated() = 0;
};

class Bridge {
public:
  Bridge(std::shared_ptr<StateEmitter> emitter, std::vector<StoredMatch> matches,
         AccountSummary account);

  BridgeState snapshotState() const;
  // Applies the change under the state lock; the event goes out after that lock is released,
  // in the order of the changes. An emitter may read the state but must not change it.
  void updateState(const std::function<void(BridgeState &)> &change);
  void setLastError(std::string_view context, std::string_view error);
  void markDisconnected();

  std::vector<StoredMatch> matches() const;
  AccountSummary account() const;
  // The journal replaces or extends these; the caller sends the matching event.
  void withMatches(const std::function<void(std::vector<StoredMatch> &)> &change);
  void withAccount(const std::function<void(AccountSummary &)> &change);

  StateEmitter &emitter() const { return *emitter_; }

private:
  std::shared_ptr<StateEmitter> emitter_;
  // Taken before the state lock and held while the event is sent: the next change waits, so
  // events leave in the order of the changes.
  std::mutex emitLock_;
  mutable std::mutex stateLock_;
  BridgeState state_;
  mutable std::mutex matchesLock_;
  std::vector<StoredMatch> matches_;
  mutable std::mutex accountLock_;
  AccountSummary account_;
};

} // namespace dravine
