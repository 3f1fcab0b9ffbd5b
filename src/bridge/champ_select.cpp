#include "bridge/champ_select.h"

namespace dravine {

Json toJson(const ChampSelect &c) { return record::write(c); }

} // namespace dravine
