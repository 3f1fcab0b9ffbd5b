#include "bridge/match_history.h"

namespace dravine {

Json toJson(const LaneOpponent &o) { return record::write(o); }
Json toJson(const StoredMatch &m) { return record::write(m); }
Json toJson(const LpPoint &p) { return record::write(p); }
Json toJson(const RankedEntry &e) { return record::write(e); }
Json toJson(const AccountSummary &a) { return record::write(a); }
Json toJson(const std::vector<StoredMatch> &matches) { return record::writeValue(matches); }

std::optional<StoredMatch> storedMatchFromJson(const Json &value) {
  return record::read<StoredMatch>(value);
}

std::optional<LpPoint> lpPointFromJson(const Json &value) { return record::read<LpPoint>(value); }

} // namespace dravine
