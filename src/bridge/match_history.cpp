#include "bridge/match_history.h"

#include "common/atomic_file.h"
#include "common/json_read.h"

namespace dravine {

Json toJson(const LaneOpponent &o) {
  return Json{{"championId", o.championId},
              {"kills", o.kills},
              {"deaths", o.deaths},
              {"assists", o.assists},
              {"cs", o.cs},
              {"gold", o.gold},
              {"damageToChampions", o.damageToChampions}};
}

Json toJson(const StoredMatch &m) {
  return Json{{"gameId", m.gameId},
              {"gameCreation", m.gameCreation},
              {"gameDuration", m.gameDuration},
              {"queueId", m.queueId},
              {"gameMode", m.gameMode},
              {"championId", m.championId},
              {"spells", m.spells},
              {"win", m.win},
              {"kills", m.kills},
              {"deaths", m.deaths},
              {"assists", m.assists},
              {"items", m.items},
              {"roleBoundItem", m.roleBoundItem},
              {"keystone", m.keystone},
              {"subStyle", m.subStyle},
              {"cs", m.cs},
              {"gold", m.gold},
              {"damageToChampions", m.damageToChampions},
              {"visionScore", m.visionScore},
              {"champLevel", m.champLevel},
              {"lane", m.lane},
              {"role", m.role},
              {"earlySurrender", m.earlySurrender},
              {"opponent", m.opponent ? toJson(*m.opponent) : Json(nullptr)},
              {"opponentRule", m.opponentRule}};
}

Json toJson(const std::vector<StoredMatch> &matches) {
  Json list = Json::array();
  for (const StoredMatch &m : matches)
    list.push_back(toJson(m));
  return list;
}

Json toJson(const LpPoint &p) {
  Json out{{"time", p.time}, {"queue", p.queue}, {"tier", p.tier},    {"division", p.division},
           {"lp", p.lp},     {"wins", p.wins},   {"losses", p.losses}};
  if (p.delta) out["delta"] = *p.delta;
  return out;
}

static Json toJson(const TierPair &t) { return Json{{"tier", t.tier}, {"division", t.division}}; }

Json toJson(const RankedEntry &e) {
  return Json{{"queue", e.queue},
              {"tier", e.tier},
              {"division", e.division},
              {"lp", e.lp},
              {"wins", e.wins},
              {"losses", e.losses},
              {"provisionalGamesRemaining", e.provisionalGamesRemaining},
              {"seasonHigh", toJson(e.seasonHigh)},
              {"previousSeason", toJson(e.previousSeason)}};
}

Json toJson(const AccountSummary &a) {
  Json ranked = Json::array();
  for (const RankedEntry &e : a.ranked)
    ranked.push_back(toJson(e));
  Json lp = Json::array();
  for (const LpPoint &p : a.lpHistory)
    lp.push_back(toJson(p));
  return Json{{"riotId", a.riotId ? Json(*a.riotId) : Json(nullptr)},
              {"ranked", std::move(ranked)},
              {"lpHistory", std::move(lp)}};
}

namespace {

std::optional<LaneOpponent> laneOpponentFromJson(const Json &value) {
  json_read::Reader r(value);
  LaneOpponent o;
  o.championId = r.integer("championId");
  o.kills = r.integer("kills");
  o.deaths = r.integer("deaths");
  o.assists = r.integer("assists");
  o.cs = r.integer("cs");
  o.gold = r.integer("gold");
  o.damageToChampions = r.integer("damageToChampions");
  if (!r.ok()) return std::nullopt;
  return o;
}

template <class T, class Decode>
JournalContents<T> loadJournal(const std::filesystem::path &file, Decode decode) {
  std::error_code ec;
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
    return {};
  JournalContents<T> unreadable{{}, JournalFileState::Unreadable};
  auto text = readWholeFile(file);
  if (!text) return unreadable;
  Result<Json> document = parseJson(*text);
  if (!document || !document->is_array()) return unreadable;
  JournalContents<T> out{{}, JournalFileState::Read};
  out.entries.reserve(document->size());
  for (const Json &element : *document) {
    auto decoded = decode(element);
    if (!decoded) return unreadable;
    out.entries.push_back(std::move(*decoded));
  }
  return out;
}

} // namespace

std::optional<StoredMatch> storedMatchFromJson(const Json &value) {
  json_read::Reader r(value);
  StoredMatch m;
  m.gameId = r.integer("gameId");
  m.gameCreation = r.integer("gameCreation");
  m.gameDuration = r.integer("gameDuration");
  m.queueId = r.integer("queueId");
  m.gameMode = r.text("gameMode");
  m.championId = r.integer("championId");
  m.spells = r.integers<2>("spells");
  m.win = r.boolean("win");
  m.kills = r.integer("kills");
  m.deaths = r.integer("deaths");
  m.assists = r.integer("assists");
  m.items = r.integers<std::tuple_size_v<decltype(m.items)>>("items");
  m.roleBoundItem = r.integer("roleBoundItem");
  m.keystone = r.integer("keystone");
  m.subStyle = r.integer("subStyle");
  m.cs = r.integer("cs");
  m.gold = r.integer("gold");
  m.damageToChampions = r.integer("damageToChampions");
  m.visionScore = r.integer("visionScore");
  m.champLevel = r.integer("champLevel");
  m.lane = r.text("lane");
  m.role = r.text("role");
  m.earlySurrender = r.boolean("earlySurrender");
  if (const Json *opponent = r.nullableMember("opponent")) {
    m.opponent = laneOpponentFromJson(*opponent);
    if (!m.opponent) r.fail("opponent", "a lane opponent");
  }
  m.opponentRule = static_cast<std::uint8_t>(r.integerIn("opponentRule", 0, 255));
  if (!r.ok()) return std::nullopt;
  return m;
}

std::optional<LpPoint> lpPointFromJson(const Json &value) {
  json_read::Reader r(value);
  LpPoint p;
  p.time = r.integer("time");
  p.queue = r.text("queue");
  p.tier = r.text("tier");
  p.division = r.text("division");
  p.lp = r.integer("lp");
  p.wins = r.integer("wins");
  p.losses = r.integer("losses");
  p.delta = r.nullableInteger("delta");
  if (!r.ok()) return std::nullopt;
  return p;
}

JournalContents<StoredMatch> loadMatchJournal(const std::filesystem::path &file) {
  return loadJournal<StoredMatch>(file, storedMatchFromJson);
}

JournalContents<LpPoint> loadLpJournal(const std::filesystem::path &file) {
  return loadJournal<LpPoint>(file, lpPointFromJson);
}

std::vector<StoredMatch> readMatchJournal(const std::filesystem::path &file) {
  return loadMatchJournal(file).entries;
}

std::vector<LpPoint> readLpJournal(const std::filesystem::path &file) {
  return loadLpJournal(file).entries;
}

} // namespace dravine
