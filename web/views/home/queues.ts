// The two ranked queues the home view follows: the standing's queue name and the games' queue id.

export interface RankedQueue {
  queue: "RANKED_SOLO_5x5" | "RANKED_FLEX_SR";
  queueId: 420 | 440;
}

export const RANKED_QUEUES: readonly RankedQueue[] = [
  { queue: "RANKED_SOLO_5x5", queueId: 420 },
  { queue: "RANKED_FLEX_SR", queueId: 440 },
];

/** The catalogue key naming a queue ("queue.420"). */
export function queueTextKey(queueId: number): string {
  return `queue.${queueId}`;
}
