// The per-champion breakdown: groups of games, the comparison with lane opponents, and where a
// card's detail goes in the grid.
import type { LaneOpponent, StoredMatch } from "../../shell/types";
import { averages, isRemake, kdaRatio, totals, type Averages, type Totals } from "./stats";

export interface ChampionGroup {
  championId: number;
  games: StoredMatch[];
  totals: Totals;
  averages: Averages;
}

/** Counted games by champion, most played first, then most won. */
export function championGroups(matches: readonly StoredMatch[]): ChampionGroup[] {
  const byChampion = new Map<number, StoredMatch[]>();
  for (const m of matches) {
    if (isRemake(m)) continue;
    const list = byChampion.get(m.championId);
    if (list) list.push(m);
    else byChampion.set(m.championId, [m]);
  }
  const groups: ChampionGroup[] = [];
  for (const [championId, games] of byChampion) {
    const sum = totals(games);
    groups.push({ championId, games, totals: sum, averages: averages(sum)! });
  }
  return groups.sort((a, b) => b.totals.games - a.totals.games || b.totals.wins - a.totals.wins);
}

export type ComparedMetric = "kda" | "csPerMinute" | "gold" | "damage";

export interface ComparedRow {
  metric: ComparedMetric;
  you: number;
  them: number;
  /** The player's part of the bar, 0 to 1; each side keeps a sliver. */
  share: number;
}

export interface Matchup {
  championId: number;
  games: number;
  winRate: number;
  /** Average of the player's gold minus the opponent's. */
  goldLead: number;
}

export interface LaneComparison {
  games: number;
  rows: ComparedRow[];
  matchups: Matchup[];
}

interface Line {
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  gold: number;
  damage: number;
}

function sumLines(lines: readonly Line[]): Line {
  const sum: Line = { kills: 0, deaths: 0, assists: 0, cs: 0, gold: 0, damage: 0 };
  for (const l of lines) {
    sum.kills += l.kills;
    sum.deaths += l.deaths;
    sum.assists += l.assists;
    sum.cs += l.cs;
    sum.gold += l.gold;
    sum.damage += l.damage;
  }
  return sum;
}

const SLIVER = 0.0001;

function compared(metric: ComparedMetric, you: number, them: number): ComparedRow {
  const a = Math.max(SLIVER, you);
  const b = Math.max(SLIVER, them);
  return { metric, you, them, share: a / (a + b) };
}

const playerLine = (m: StoredMatch): Line => ({ ...m, damage: m.damageToChampions });
const opponentLine = (o: LaneOpponent): Line => ({ ...o, damage: o.damageToChampions });

/** The player against the lane opponents over the counted games that have one; none without. */
export function laneComparison(matches: readonly StoredMatch[]): LaneComparison | null {
  const games = matches.filter(
    (m): m is StoredMatch & { opponent: LaneOpponent } => !isRemake(m) && m.opponent != null,
  );
  if (games.length === 0) return null;
  const n = games.length;
  const you = sumLines(games.map(playerLine));
  const them = sumLines(games.map((m) => opponentLine(m.opponent)));
  const minutes = Math.max(1, games.reduce((s, m) => s + m.gameDuration, 0) / 60);
  const rows = [
    compared(
      "kda",
      kdaRatio(you.kills, you.deaths, you.assists),
      kdaRatio(them.kills, them.deaths, them.assists),
    ),
    compared("csPerMinute", you.cs / minutes, them.cs / minutes),
    compared("gold", you.gold / n, them.gold / n),
    compared("damage", you.damage / n, them.damage / n),
  ];

  const byOpponent = new Map<number, (StoredMatch & { opponent: LaneOpponent })[]>();
  for (const m of games) {
    const list = byOpponent.get(m.opponent.championId);
    if (list) list.push(m);
    else byOpponent.set(m.opponent.championId, [m]);
  }
  const matchups = [...byOpponent].map(([championId, met]) => ({
    championId,
    games: met.length,
    winRate: met.filter((m) => m.win).length / met.length,
    goldLead: met.reduce((s, m) => s + m.gold - m.opponent.gold, 0) / met.length,
  }));
  // Stable: opponents met equally often keep the order of their latest game.
  matchups.sort((a, b) => b.games - a.games);
  return { games: n, rows, matchups };
}

/**
 * The index of the card after which an open card's detail goes: the last card of its grid row.
 * With `columns` per row and the card at `open`, that is the row's end, or the last card.
 */
export function detailInsertIndex(count: number, open: number, columns: number): number {
  const c = Math.max(1, columns);
  return Math.min(count - 1, open - (open % c) + c - 1);
}
