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

Json toJson(const LiveGame &game) {
  Json players = Json::array();
  for (const LivePlayer &p : game.players) {
    players.push_back(Json{{"isActivePlayer", p.isActivePlayer},
                           {"team", p.team},
                           {"champion", p.champion},
                           {"position", p.position},
                           {"level", p.level},
                           {"kills", p.kills},
                           {"deaths", p.deaths},
                           {"assists", p.assists},
                           {"creepScore", p.creepScore},
                           {"itemIds", p.itemIds},
                           {"isDead", p.isDead}});
  }
  return Json{{"gameTime", game.gameTime},     {"gameMode", game.gameMode},
              {"mapNumber", game.mapNumber},   {"eventCount", game.eventCount},
              {"players", std::move(players)}, {"activeGold", game.activeGold}};
}

} // namespace dravine
