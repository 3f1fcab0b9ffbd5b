#include "lcu/journal_sync.h"

namespace dravine::lcu {

boost::asio::awaitable<void> syncMatchHistory(const LcuClient &, Bridge &,
                                              const std::filesystem::path &) {
  co_return;
}

boost::asio::awaitable<void> syncRankedStanding(const LcuClient &, Bridge &,
                                                const std::filesystem::path &) {
  co_return;
}

} // namespace dravine::lcu
