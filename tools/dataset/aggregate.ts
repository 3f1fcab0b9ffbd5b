// Turns match records into builds.json statistics: per champion and role, games and wins of items,
// cores, rune pages, spells, skill orders, starts, jungle companions, enemy threats and lane opponents.
import type {
  AgainstStats,
  BuildPath,
  BuildsFile,
  CoreBuild,
  ItemCount,
  Role,
  RoleStats,
  RunePageStats,
  SkillOrderStats,
} from "../../web/data/schemas.ts";
import { ROLES } from "../../web/data/schemas.ts";
import {
  Normaliser,
  skillPriority,
  type NormaliseOptions,
  type PlayerRow,
} from "../pipeline/normalise.ts";
import type { MatchRecord } from "./match.ts";

export { skillPriority };

export interface AggregateOptions extends NormaliseOptions {
  region: string;
  minTier: string;
  /** Ids of the situational and boot rules, in table order. */
  ruleIds: readonly string[];
}

/** Limits of the lists kept per role; the views show no more than these. */
export const LIMITS = {
  builds: 4,
  next: 3,
  boots: 2,
  slots: 3,
  slotItems: 5,
  runes: 3,
  spells: 3,
  skills: 3,
  starts: 3,
  pets: 3,
  /** Extra entries allowed when a mixed role puts one page or order per path in front. */
  mixedExtra: 1,
};

/** A role is built both ways when the smaller path holds at least this share of the games with a path… */
export const MIXED_SHARE = 0.1;
/** …and at least this many games. */
export const MIXED_MIN_GAMES = 10;

export type Tally = [games: number, wins: number];

export interface CoreAcc {
  games: number;
  wins: number;
  next: Map<number, Tally>;
  boots: Map<number, Tally>;
  orders: Map<string, number>;
  orderKnown: number;
  slots: { games: number; wins: number; items: Map<number, Tally> }[];
  physical: number;
  magic: number;
}

export interface PageAcc {
  games: number;
  ad: number;
  ap: number;
  pages: Map<string, number>;
}

export interface SkillAcc {
  games: number;
  ad: number;
  ap: number;
  orders: Map<string, number>;
}

/** The counts of one champion in one role; every list is ranked from these. */
export interface RoleAcc {
  games: number;
  wins: number;
  items: Map<number, Tally>;
  cores: Map<string, CoreAcc>;
  coreGames: number;
  coreWins: number;
  setupGames: number;
  runes: Map<string, PageAcc>;
  spells: Map<string, number>;
  skillGames: number;
  skills: Map<string, SkillAcc>;
  petGames: number;
  pets: Map<number, number>;
  startGames: number;
  starts: Map<string, number>;
  against: Map<string, { games: number; items: Map<number, number> }>;
  lanes: Map<string, Tally>;
  physical: number;
  magic: number;
}

export function newRole(): RoleAcc {
  return {
    games: 0,
    wins: 0,
    items: new Map(),
    cores: new Map(),
    coreGames: 0,
    coreWins: 0,
    setupGames: 0,
    runes: new Map(),
    spells: new Map(),
    skillGames: 0,
    skills: new Map(),
    petGames: 0,
    pets: new Map(),
    startGames: 0,
    starts: new Map(),
    against: new Map(),
    lanes: new Map(),
    physical: 0,
    magic: 0,
  };
}

function bump<K>(map: Map<K, number>, key: K, by = 1): void {
  map.set(key, (map.get(key) ?? 0) + by);
}

function tally<K>(map: Map<K, Tally>, key: K, win: boolean): void {
  const t = map.get(key);
  if (t) {
    t[0]++;
    if (win) t[1]++;
  } else map.set(key, [1, win ? 1 : 0]);
}

const byGamesThenKey = <K extends string | number>(a: [K, number], b: [K, number]): number =>
  b[1] - a[1] || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0);

function topCounts(map: Map<number, Tally>, limit: number): ItemCount[] {
  return [...map]
    .sort((a, b) => b[1][0] - a[1][0] || a[0] - b[0])
    .slice(0, limit)
    .map(([id, [games, wins]]) => ({ id, games, wins }));
}

/** Lists are counted by their ids joined with commas; ties between them go by this text. */
export function newCore(): CoreAcc {
  return {
    games: 0,
    wins: 0,
    next: new Map(),
    boots: new Map(),
    orders: new Map(),
    orderKnown: 0,
    slots: [],
    physical: 0,
    magic: 0,
  };
}

export const keyOf = (ids: readonly number[]) => ids.join(",");
const idsOf = (key: string) => (key === "" ? [] : key.split(",").map(Number));

/** Counts match rows in memory; the pipeline counts the same rows in SQL (`tools/pipeline`). */
export class Aggregator {
  private readonly roles = new Map<string, Map<Role, RoleAcc>>();
  private readonly normaliser: Normaliser;
  private matches = 0;

  constructor(private readonly opts: AggregateOptions) {
    this.normaliser = new Normaliser(opts);
  }

  add(record: MatchRecord): boolean {
    const { match, players } = this.normaliser.normalise(record);
    if (match.skipped) return false;
    this.matches++;
    for (const row of players) this.addRow(row);
    return true;
  }

  addRow(row: PlayerRow): void {
    let champ = this.roles.get(row.champion);
    if (!champ) this.roles.set(row.champion, (champ = new Map()));
    let acc = champ.get(row.role);
    if (!acc) champ.set(row.role, (acc = newRole()));
    this.addPlayer(acc, row);
  }

  private addPlayer(acc: RoleAcc, g: PlayerRow): void {
    const win = g.win;
    acc.games++;
    if (win) acc.wins++;
    for (const id of g.included) tally(acc.items, id, win);
    if (g.path === "physical") acc.physical++;
    else if (g.path === "magic") acc.magic++;

    if (g.completed.length >= 3) {
      const first = g.completed.slice(0, 3);
      const key = keyOf([...first].sort((a, b) => a - b));
      let core = acc.cores.get(key);
      if (!core) {
        core = newCore();
        acc.cores.set(key, core);
      }
      acc.coreGames++;
      if (win) acc.coreWins++;
      core.games++;
      if (win) core.wins++;
      const after = g.completed.slice(3);
      for (const id of after) tally(core.next, id, win);
      if (g.boots !== null) tally(core.boots, g.boots, win);
      if (g.orderKnown) {
        core.orderKnown++;
        bump(core.orders, keyOf(first));
        for (let k = 0; k < Math.min(after.length, LIMITS.slots); k++) {
          const slot = (core.slots[k] ??= { games: 0, wins: 0, items: new Map() });
          slot.games++;
          if (win) slot.wins++;
          tally(slot.items, after[k], win);
        }
      }
      if (g.path === "physical") core.physical++;
      else if (g.path === "magic") core.magic++;
    }

    if (g.perks && g.shards && g.spells[0] && g.spells[1]) {
      acc.setupGames++;
      const groupKey = keyOf([g.primaryStyle!, g.perks[0], g.subStyle!]);
      let page = acc.runes.get(groupKey);
      if (!page) acc.runes.set(groupKey, (page = { games: 0, ad: 0, ap: 0, pages: new Map() }));
      page.games++;
      if (g.path === "physical") page.ad++;
      else if (g.path === "magic") page.ap++;
      bump(page.pages, `${keyOf(g.perks)}|${keyOf(g.shards)}`);
      bump(acc.spells, keyOf([...g.spells].sort((a, b) => a - b)));
    }

    if (g.skills) {
      acc.skillGames++;
      const prio = keyOf(g.skillPriority ?? skillPriority(g.skills));
      let s = acc.skills.get(prio);
      if (!s) acc.skills.set(prio, (s = { games: 0, ad: 0, ap: 0, orders: new Map() }));
      s.games++;
      if (g.path === "physical") s.ad++;
      else if (g.path === "magic") s.ap++;
      bump(s.orders, keyOf(g.skills));
    }

    if (g.start.length) {
      acc.startGames++;
      bump(acc.starts, keyOf(g.start));
    }
    if (g.pet !== null) {
      acc.petGames++;
      bump(acc.pets, g.pet);
    }
    for (const rule of g.enemyRules) {
      let a = acc.against.get(rule);
      if (!a) acc.against.set(rule, (a = { games: 0, items: new Map() }));
      a.games++;
      for (const id of g.included) bump(a.items, id);
    }
    if (g.opponent !== null) tally(acc.lanes, g.opponent, win);
  }

  result(): BuildsFile {
    return buildsFile(this.opts, this.matches, this.roles, (ids) => this.normaliser.pathOf(ids));
  }
}

/** Ranks the counts of every champion and role into `builds.json`. */
export function buildsFile(
  opts: Pick<AggregateOptions, "patch" | "region" | "minTier" | "queue" | "ruleIds">,
  matches: number,
  counts: ReadonlyMap<string, ReadonlyMap<Role, RoleAcc>>,
  pathOf: (ids: readonly number[]) => BuildPath | null,
): BuildsFile {
  const champions: BuildsFile["champions"] = {};
  for (const key of [...counts.keys()].sort()) {
    const roles = counts.get(key)!;
    const out: Partial<Record<Role, RoleStats>> = {};
    for (const role of ROLES) {
      const acc = roles.get(role);
      if (acc) out[role] = roleStats(acc, role, opts.ruleIds, pathOf);
    }
    champions[key] = out;
  }
  return {
    patch: opts.patch,
    region: opts.region,
    minTier: opts.minTier,
    queue: opts.queue,
    matches,
    champions,
  };
}

function roleStats(
  acc: RoleAcc,
  role: Role,
  ruleIds: readonly string[],
  pathOf: (ids: readonly number[]) => BuildPath | null,
): RoleStats {
  const withPath = acc.physical + acc.magic;
  const minority = Math.min(acc.physical, acc.magic);
  const mixedPaths = minority >= MIXED_MIN_GAMES && minority >= MIXED_SHARE * withPath;
  const majorPath: BuildPath = acc.physical >= acc.magic ? "physical" : "magic";
  const pathOrder: BuildPath[] =
    majorPath === "physical" ? ["physical", "magic"] : ["magic", "physical"];

  const items: RoleStats["items"] = {};
  for (const [id, [games, wins]] of [...acc.items].sort((a, b) => a[0] - b[0]))
    items[String(id)] = { games, wins };

  const builds = coreBuilds(acc, mixedPaths, pathOrder, pathOf);

  const runes = pickWithPaths(
    [...acc.runes].map(([key, page]) => ({ key, ...page })),
    mixedPaths,
    pathOrder,
    LIMITS.runes,
  ).map(({ entry, path }): RunePageStats => {
    const [primaryStyle, , subStyle] = idsOf(entry.key);
    const [pageKey, pageGames] = [...entry.pages].sort(byGamesThenKey)[0];
    const [perks, shards] = pageKey.split("|").map(idsOf);
    return {
      primaryStyle,
      subStyle,
      perks,
      shards,
      games: entry.games,
      pageGames,
      ad: entry.ad,
      ap: entry.ap,
      path,
    };
  });

  const spells = [...acc.spells]
    .sort(byGamesThenKey)
    .slice(0, LIMITS.spells)
    .map(([key, games]) => ({ spells: idsOf(key), games }));

  const skills = pickWithPaths(
    [...acc.skills].map(([key, s]) => ({ key, ...s })),
    mixedPaths,
    pathOrder,
    LIMITS.skills,
  ).map(({ entry, path }): SkillOrderStats => {
    const { order, games: orderGames } = commonOrder(entry.orders);
    return {
      priority: idsOf(entry.key),
      order,
      games: entry.games,
      orderGames,
      ad: entry.ad,
      ap: entry.ap,
      path,
    };
  });

  const pets =
    role === "JUNGLE"
      ? [...acc.pets]
          .sort(byGamesThenKey)
          .slice(0, LIMITS.pets)
          .map(([id, games]) => ({ id, games }))
      : [];
  const starts = [...acc.starts]
    .sort(byGamesThenKey)
    .slice(0, LIMITS.starts)
    .map(([key, games]) => ({ items: idsOf(key), games }));

  const against: Record<string, AgainstStats> = {};
  for (const rule of ruleIds) {
    const a = acc.against.get(rule);
    if (!a) continue;
    const counts: Record<string, number> = {};
    for (const [id, n] of [...a.items].sort((x, y) => x[0] - y[0])) counts[String(id)] = n;
    against[rule] = { games: a.games, items: counts };
  }
  const lanes: RoleStats["lanes"] = {};
  for (const [key, [games, wins]] of [...acc.lanes].sort((a, b) => (a[0] < b[0] ? -1 : 1)))
    lanes[key] = { games, wins };

  return {
    games: acc.games,
    wins: acc.wins,
    items,
    builds,
    setupGames: acc.setupGames,
    runes,
    spells,
    skillGames: acc.skillGames,
    skills,
    coreGames: acc.coreGames,
    coreWins: acc.coreWins,
    buildPlayers: acc.coreGames,
    mixedPaths,
    petGames: role === "JUNGLE" ? acc.petGames : 0,
    pets,
    startGames: acc.startGames,
    starts,
    against,
    lanes,
  };
}

function coreBuilds(
  acc: RoleAcc,
  mixed: boolean,
  pathOrder: readonly BuildPath[],
  pathOf: (ids: readonly number[]) => BuildPath | null,
): CoreBuild[] {
  const cores = [...acc.cores].sort(
    (a, b) => b[1].games - a[1].games || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0),
  );
  const pathOfCore = (key: string, c: CoreAcc): BuildPath | null => {
    if (!mixed) return null;
    const own = pathOf(idsOf(key));
    if (own) return own;
    if (c.physical === c.magic) return null;
    return c.physical > c.magic ? "physical" : "magic";
  };
  const tagged = cores.map(([key, c]) => ({ key, c, path: pathOfCore(key, c) }));
  let chosen: typeof tagged;
  if (!mixed) chosen = tagged.slice(0, LIMITS.builds);
  else {
    // Each path keeps at least two of its cores so the smaller path is never crowded out.
    const perPath = Math.floor(LIMITS.builds / 2);
    const picked = new Set<string>();
    for (const path of pathOrder)
      for (const t of tagged.filter((x) => x.path === path).slice(0, perPath)) picked.add(t.key);
    for (const t of tagged) if (picked.size < LIMITS.builds) picked.add(t.key);
    const inOrder = tagged.filter((t) => picked.has(t.key));
    const groups: (BuildPath | null)[] = [];
    for (const t of inOrder) if (!groups.includes(t.path)) groups.push(t.path);
    groups.sort((a, b) => (a === null ? 1 : 0) - (b === null ? 1 : 0));
    chosen = groups.flatMap((path) => inOrder.filter((t) => t.path === path));
  }
  return chosen.map(({ key, c, path }) => {
    const core = idsOf(key);
    const known = [...c.orders].sort(byGamesThenKey)[0];
    return {
      core,
      games: c.games,
      wins: c.wins,
      next: topCounts(c.next, LIMITS.next),
      boots: topCounts(c.boots, LIMITS.boots),
      order: known ? idsOf(known[0]) : [],
      orderKnown: c.orderKnown,
      orderGames: known ? known[1] : 0,
      slots: c.slots.map((s) => ({
        games: s.games,
        wins: s.wins,
        items: topCounts(s.items, LIMITS.slotItems),
      })),
      path,
    };
  });
}

/**
 * The usual level order among games that share a priority. Shorter games stop early, so a game
 * follows an order when its own levels are the start of it; the longest orders are the candidates.
 */
export function commonOrder(orders: ReadonlyMap<string, number>): {
  order: number[];
  games: number;
} {
  const list = [...orders].map(([key, n]) => ({ seq: idsOf(key), n, key }));
  const longest = Math.max(...list.map((x) => x.seq.length));
  let best: { order: number[]; games: number; key: string } | undefined;
  for (const cand of list) {
    if (cand.seq.length !== longest) continue;
    let games = 0;
    for (const x of list) if (x.seq.every((v, i) => cand.seq[i] === v)) games += x.n;
    if (!best || games > best.games || (games === best.games && cand.key < best.key)) {
      best = { order: cand.seq, games, key: cand.key };
    }
  }
  return best ? { order: best.order, games: best.games } : { order: [], games: 0 };
}

interface PathCounted {
  key: string;
  games: number;
  ad: number;
  ap: number;
}

/**
 * Most played entries. In a role built both ways, the most played entry leaning to each path comes
 * first and carries that path; the others follow untagged.
 */
export function pickWithPaths<T extends PathCounted>(
  entries: T[],
  mixed: boolean,
  pathOrder: readonly BuildPath[],
  limit: number,
): { entry: T; path: BuildPath | null }[] {
  const sorted = [...entries].sort(
    (a, b) => b.games - a.games || (a.key < b.key ? -1 : a.key > b.key ? 1 : 0),
  );
  if (!mixed) return sorted.slice(0, limit).map((entry) => ({ entry, path: null }));
  const head: { entry: T; path: BuildPath | null }[] = [];
  for (const path of pathOrder) {
    const lean = sorted.find(
      (e) => !head.some((h) => h.entry === e) && (path === "physical" ? e.ad > e.ap : e.ap > e.ad),
    );
    if (lean) head.push({ entry: lean, path });
  }
  const rest = sorted
    .filter((e) => !head.some((h) => h.entry === e))
    .map((entry) => ({ entry, path: null }));
  return [...head, ...rest].slice(0, limit + LIMITS.mixedExtra);
}
