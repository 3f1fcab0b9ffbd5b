#include "bridge/live_game.h"

namespace dravine {

Json toJson(const LiveStatus &status) {
  switch (status.kind) {
  case LiveStatusKind::NoGame:
    return Json{{"kind", "noGame"}};
  case LiveStatusKind::Loading:
    return Json{{"kind", "loading"}};
  case LiveStatusKind::InGame:
    return Json{{"kind", "inGame"}};
  case LiveStatusKind::Ended:
    return Json{{"kind", "ended"}};
  case LiveStatusKind::Detached:
    return Json{{"kind", "detached"}};
  case LiveStatusKind::Error:
    return Json{{"kind", "error"}, {"detail", status.detail}};
  }
  return Json{{"kind", "noGame"}};
}

Json toJson(const LiveGame &game) { return record::write(game); }

} // namespace dravine
