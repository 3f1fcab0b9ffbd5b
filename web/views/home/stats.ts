// Totals and averages over a list of games; remakes are shown but never counted.
import type { StoredMatch } from "../../shell/types";

/** Games shorter than this (seconds) are remakes even without the early-surrender flag. */
export const REMAKE_SECONDS = 300;

export function isRemake(match: Pick<StoredMatch, "earlySurrender" | "gameDuration">): boolean {
  return match.earlySurrender || match.gameDuration < REMAKE_SECONDS;
}

export interface Totals {
  games: number;
  wins: number;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  minutes: number;
}

export interface Averages {
  winRate: number;
  kills: number;
  deaths: number;
  assists: number;
  kda: number;
  csPerMinute: number;
  csPerGame: number;
}

export function kdaRatio(kills: number, deaths: number, assists: number): number {
  return (kills + assists) / Math.max(1, deaths);
}

export function totals(matches: readonly StoredMatch[]): Totals {
  const sum: Totals = { games: 0, wins: 0, kills: 0, deaths: 0, assists: 0, cs: 0, minutes: 0 };
  for (const m of matches) {
    if (isRemake(m)) continue;
    sum.games += 1;
    sum.wins += m.win ? 1 : 0;
    sum.kills += m.kills;
    sum.deaths += m.deaths;
    sum.assists += m.assists;
    sum.cs += m.cs;
    sum.minutes += m.gameDuration / 60;
  }
  return sum;
}

/** Per-game figures of some totals; none without a counted game. */
export function averages(sum: Totals): Averages | null {
  if (sum.games === 0) return null;
  return {
    winRate: sum.wins / sum.games,
    kills: sum.kills / sum.games,
    deaths: sum.deaths / sum.games,
    assists: sum.assists / sum.games,
    kda: kdaRatio(sum.kills, sum.deaths, sum.assists),
    csPerMinute: sum.minutes > 0 ? sum.cs / sum.minutes : 0,
    csPerGame: sum.cs / sum.games,
  };
}
