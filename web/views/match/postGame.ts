// The game that just ended as the journal stored it: which one, and what the card compares.
import type { ItemRecord } from "../../advisor/types";
import type { LaneOpponent, LpPoint, StoredMatch } from "../../shell/types";
import { ladderValue } from "../home/ladder";
import { lpChanges } from "../home/lpChange";
import { RANKED_QUEUES } from "../home/queues";

/** A stored game that ended this long ago or less still counts as the one just played. */
export const JUST_PLAYED_MS = 3 * 60 * 60 * 1000;
/** The trinket's slot in a stored game's items. */
const TRINKET_SLOT = 6;

/**
 * The game just played: the one with the id of the game that loaded when it is known,
 * otherwise the newest stored game if it ended lately; nothing until the journal has it.
 */
export function justPlayed(
  matches: readonly StoredMatch[],
  gameId: number | null,
  now: number,
): StoredMatch | null {
  if (gameId !== null) return matches.find((m) => m.gameId === gameId) ?? null;
  let newest: StoredMatch | null = null;
  for (const m of matches) if (!newest || m.gameCreation > newest.gameCreation) newest = m;
  if (!newest) return null;
  const ended = newest.gameCreation + newest.gameDuration * 1000;
  return now - ended <= JUST_PLAYED_MS ? newest : null;
}

export type LaneLine = Pick<
  LaneOpponent,
  "kills" | "deaths" | "assists" | "cs" | "gold" | "damageToChampions"
>;

export const LANE_FIGURES = ["kda", "cs", "gold", "damageToChampions"] as const;

export function laneLine(m: LaneLine): LaneLine {
  return {
    kills: m.kills,
    deaths: m.deaths,
    assists: m.assists,
    cs: m.cs,
    gold: m.gold,
    damageToChampions: m.damageToChampions,
  };
}

/** The items the player finished with: completed items and boots, in slot order, no trinket. */
export function finishedItems(
  match: Pick<StoredMatch, "items">,
  items: Readonly<Record<string, ItemRecord>>,
): number[] {
  return match.items.filter((id, slot) => {
    const kind = items[String(id)]?.kind;
    return slot !== TRINKET_SLOT && id > 0 && (kind === "completed" || kind === "boots");
  });
}

/** The position a stored game's lane and role name, as the statistics know it. */
export function positionOfGame(match: Pick<StoredMatch, "lane" | "role">): string {
  if (match.lane === "BOTTOM" && match.role === "SUPPORT") return "UTILITY";
  return ["TOP", "JUNGLE", "MIDDLE", "BOTTOM"].includes(match.lane) ? match.lane : "";
}

/** Home lists ranked games only: the scoreboard is reachable for those. */
export function hasScoreboardOnHome(match: Pick<StoredMatch, "queueId">): boolean {
  return RANKED_QUEUES.some((q) => q.queueId === match.queueId);
}

/**
 * The LP the game moved: the first point of its queue logged after it started, by the change
 * the client reported with it or else by the step from the point before when that step is one
 * game's; otherwise what the
 * history's own matching of games to points says. Nothing for a game of no ranked queue.
 */
export function lpOfGame(
  lpHistory: readonly LpPoint[],
  matches: readonly StoredMatch[],
  match: StoredMatch,
): number | null {
  const queue = RANKED_QUEUES.find((q) => q.queueId === match.queueId)?.queue;
  if (!queue) return null;
  const points = lpHistory.filter((p) => p.queue === queue).sort((a, b) => a.time - b.time);
  const after = points.findIndex((p) => p.time >= match.gameCreation);
  if (after >= 0) {
    const point = points[after];
    if (point.delta !== undefined) return point.delta;
    // The step counts only when it is one game's: the record grew by exactly one.
    const previous = points[after - 1];
    if (previous && point.wins + point.losses - (previous.wins + previous.losses) === 1)
      return ladderValue(point) - ladderValue(previous);
  }
  return lpChanges(lpHistory, matches).get(match.gameId) ?? null;
}
