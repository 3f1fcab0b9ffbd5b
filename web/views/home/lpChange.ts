// Which game moved the LP between two logged points, and by how much.
import type { LpPoint, StoredMatch } from "../../shell/types";
import { ladderValue } from "./ladder";
import { RANKED_QUEUES } from "./queues";
import { isRemake } from "./stats";

/** The index of the first game created after `time`, in games sorted by creation. */
function firstAfter(games: readonly StoredMatch[], time: number): number {
  let lo = 0;
  let hi = games.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (games[mid].gameCreation > time) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

/**
 * The LP change of each game that can be told apart: a game is credited with the step between two
 * consecutive points of its queue when the record grew by exactly one game, it is the only counted
 * game of that queue played in between, and its result matches the record's. Remakes change no
 * record, so they neither take nor block a change.
 */
export function lpChanges(
  lpHistory: readonly LpPoint[],
  matches: readonly StoredMatch[],
): Map<number, number> {
  const changes = new Map<number, number>();
  for (const { queue, queueId } of RANKED_QUEUES) {
    const points = lpHistory.filter((p) => p.queue === queue).sort((a, b) => a.time - b.time);
    const games = matches
      .filter((m) => m.queueId === queueId && !isRemake(m))
      .sort((a, b) => a.gameCreation - b.gameCreation);
    for (let i = 1; i < points.length; i++) {
      const a = points[i - 1];
      const b = points[i];
      if (b.wins + b.losses - (a.wins + a.losses) !== 1) continue;
      const first = firstAfter(games, a.time);
      const only = games[first];
      if (!only || only.gameCreation >= b.time) continue;
      if (first + 1 < games.length && games[first + 1].gameCreation < b.time) continue;
      if (only.win !== b.wins > a.wins) continue;
      changes.set(only.gameId, b.delta ?? ladderValue(b) - ladderValue(a));
    }
  }
  return changes;
}
