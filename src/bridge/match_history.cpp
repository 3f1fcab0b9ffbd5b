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

// Reads members strictly; the first failure sticks.
class StrictReader {
public:
  explicit StrictReader(const Json &object) : object_(object), ok_(object.is_object()) {}
  bool ok() const { return ok_; }

  void integer(const char *key, std::int64_t &out) {
    const Json *v = find(key);
    if (!v) return;
    if (auto i = json_read::integer(*v))
      out = *i;
    else
      ok_ = false;
  }
  void optionalInteger(const char *key, std::optional<std::int64_t> &out) {
    if (!ok_) return;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return;
    if (auto i = json_read::integer(*it))
      out = *i;
    else
      ok_ = false;
  }
  void text(const char *key, std::string &out) {
    const Json *v = find(key);
    if (!v) return;
    if (v->is_string())
      out = v->get<std::string>();
    else
      ok_ = false;
  }
  void boolean(const char *key, bool &out) {
    const Json *v = find(key);
    if (!v) return;
    if (v->is_boolean())
      out = v->get<bool>();
    else
      ok_ = false;
  }
  template <std::size_t N> void integers(const char *key, std::array<std::int64_t, N> &out) {
    const Json *v = find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != N) {
      ok_ = false;
      return;
    }
    for (std::size_t i = 0; i < N; ++i) {
      auto n = json_read::integer((*v)[i]);
      if (!n) {
        ok_ = false;
        return;
      }
      out[i] = *n;
    }
  }
  void byte(const char *key, std::uint8_t &out) {
    std::int64_t wide = 0;
    integer(key, wide);
    if (ok_ && (wide < 0 || wide > 255)) ok_ = false;
    out = static_cast<std::uint8_t>(wide);
  }
  const Json *optionalObject(const char *key) {
    if (!ok_) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }
  void fail() { ok_ = false; }

private:
  const Json *find(const char *key) {
    if (!ok_) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end()) {
      ok_ = false;
      return nullptr;
    }
    return &*it;
  }
  const Json &object_;
  bool ok_;
};

std::optional<LaneOpponent> laneOpponentFromJson(const Json &value) {
  StrictReader r(value);
  LaneOpponent o;
  r.integer("championId", o.championId);
  r.integer("kills", o.kills);
  r.integer("deaths", o.deaths);
  r.integer("assists", o.assists);
  r.integer("cs", o.cs);
  r.integer("gold", o.gold);
  r.integer("damageToChampions", o.damageToChampions);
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
  StrictReader r(value);
  StoredMatch m;
  r.integer("gameId", m.gameId);
  r.integer("gameCreation", m.gameCreation);
  r.integer("gameDuration", m.gameDuration);
  r.integer("queueId", m.queueId);
  r.text("gameMode", m.gameMode);
  r.integer("championId", m.championId);
  r.integers("spells", m.spells);
  r.boolean("win", m.win);
  r.integer("kills", m.kills);
  r.integer("deaths", m.deaths);
  r.integer("assists", m.assists);
  r.integers("items", m.items);
  r.integer("roleBoundItem", m.roleBoundItem);
  r.integer("keystone", m.keystone);
  r.integer("subStyle", m.subStyle);
  r.integer("cs", m.cs);
  r.integer("gold", m.gold);
  r.integer("damageToChampions", m.damageToChampions);
  r.integer("visionScore", m.visionScore);
  r.integer("champLevel", m.champLevel);
  r.text("lane", m.lane);
  r.text("role", m.role);
  r.boolean("earlySurrender", m.earlySurrender);
  if (const Json *opponent = r.optionalObject("opponent")) {
    m.opponent = laneOpponentFromJson(*opponent);
    if (!m.opponent) r.fail();
  }
  r.byte("opponentRule", m.opponentRule);
  if (!r.ok()) return std::nullopt;
  return m;
}

std::optional<LpPoint> lpPointFromJson(const Json &value) {
  StrictReader r(value);
  LpPoint p;
  r.integer("time", p.time);
  r.text("queue", p.queue);
  r.text("tier", p.tier);
  r.text("division", p.division);
  r.integer("lp", p.lp);
  r.integer("wins", p.wins);
  r.integer("losses", p.losses);
  r.optionalInteger("delta", p.delta);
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
