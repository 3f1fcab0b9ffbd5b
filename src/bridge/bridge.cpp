#include "bridge/bridge.h"

#include "common/log.h"

namespace dravine {

Json toJson(const BridgeState &s) { return record::write(s); }

Bridge::Bridge(std::shared_ptr<StateEmitter> emitter, std::vector<StoredMatch> matches,
               AccountSummary account)
    : emitter_(std::move(emitter)), matches_(std::move(matches)), account_(std::move(account)) {}

BridgeState Bridge::snapshotState() const {
  std::lock_guard lock(stateLock_);
  return state_;
}

void Bridge::updateState(const std::function<void(BridgeState &)> &change) {
  std::lock_guard emitting(emitLock_);
  BridgeState copy;
  {
    std::lock_guard lock(stateLock_);
    change(state_);
    copy = state_;
  }
  emitter_->emitState(copy);
}

void Bridge::setLastError(std::string_view context, std::string_view error) {
  std::string message = std::string(context) + ": " + std::string(error);
  errorLog(message);
  updateState([&](BridgeState &s) { s.lastError = message; });
}

void Bridge::markDisconnected() {
  hostLog(LogArea::Lcu, "disconnected");
  updateState([](BridgeState &s) {
    s.clientConnected = false;
    s.gameflowPhase.reset();
    s.queueId.reset();
    s.champSelect.reset();
  });
}

std::vector<StoredMatch> Bridge::matches() const {
  std::lock_guard lock(matchesLock_);
  return matches_;
}

AccountSummary Bridge::account() const {
  std::lock_guard lock(accountLock_);
  return account_;
}

void Bridge::withMatches(const std::function<void(std::vector<StoredMatch> &)> &change) {
  std::lock_guard lock(matchesLock_);
  change(matches_);
}

void Bridge::withAccount(const std::function<void(AccountSummary &)> &change) {
  std::lock_guard lock(accountLock_);
  change(account_);
}

} // namespace dravine
