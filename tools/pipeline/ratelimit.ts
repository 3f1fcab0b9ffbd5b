// The rate limits Riot's API announces with each answer ("20:1,100:120" = 20 calls per second and
// 100 per two minutes) and what has been used of them ("1:1,1:120"), kept per application and per
// method, so that requests wait for room instead of being refused.

export interface Limit {
  count: number;
  seconds: number;
}

/** Reads "20:1,100:120"; pairs that are not two positive whole numbers are ignored. */
export function parseLimits(header: string | null | undefined): Limit[] {
  if (!header) return [];
  const out: Limit[] = [];
  for (const part of header.split(",")) {
    const m = /^\s*(\d+):(\d+)\s*$/.exec(part);
    if (!m) continue;
    const count = Number(m[1]);
    const seconds = Number(m[2]);
    if (count > 0 && seconds > 0) out.push({ count, seconds });
  }
  return out;
}

/** Reads "1:1,5:120" into calls used per window length. */
export function parseCounts(header: string | null | undefined): Map<number, number> {
  const out = new Map<number, number>();
  if (!header) return out;
  for (const part of header.split(",")) {
    const m = /^\s*(\d+):(\d+)\s*$/.exec(part);
    if (m) out.set(Number(m[2]), Number(m[1]));
  }
  return out;
}

/** Seconds to wait from a Retry-After header (seconds or an HTTP date); null when absent or bad. */
export function retryAfterMs(header: string | null | undefined, now = Date.now()): number | null {
  if (!header) return null;
  const text = header.trim();
  if (/^\d+$/.test(text)) return Number(text) * 1000;
  const at = Date.parse(text);
  return Number.isNaN(at) ? null : Math.max(0, at - now);
}

/**
 * Our windows start when a call leaves, the server's when it arrives (after a connection's
 * handshake, perhaps): a window is held this much longer so that a burst opening the next one
 * never lands in the server's last one.
 */
export const WINDOW_MARGIN_MS = 150;

const span = (w: Limit) => w.seconds * 1000 + WINDOW_MARGIN_MS;

interface Window extends Limit {
  used: number;
  startedAt: number;
}

/**
 * One scope's windows (the application's, or one method's). Each window starts at its first call,
 * as Riot counts them; the server's own counts win when they are higher than ours (other processes
 * with the same key, or calls we lost track of in a restart).
 */
export class RateWindows {
  private windows: Window[] = [];
  private blockedUntil = 0;

  constructor(initial: readonly Limit[] = []) {
    this.windows = initial.map((l) => ({ ...l, used: 0, startedAt: -Infinity }));
  }

  /** How long to wait before a call may go; 0 when it may go now. */
  waitMs(now: number): number {
    let wait = Math.max(0, this.blockedUntil - now);
    for (const w of this.windows) {
      if (now >= w.startedAt + span(w)) continue;
      if (w.used >= w.count) wait = Math.max(wait, w.startedAt + span(w) - now);
    }
    return wait;
  }

  /** Counts a call that goes now. */
  take(now: number): void {
    for (const w of this.windows) {
      if (now >= w.startedAt + span(w)) {
        w.startedAt = now;
        w.used = 0;
      }
      w.used++;
    }
  }

  /** Adopts the limits and counts of an answer. */
  update(limits: readonly Limit[], counts: ReadonlyMap<number, number>, now: number): void {
    if (limits.length) {
      const old = this.windows;
      this.windows = limits.map((l) => {
        const same = old.find((w) => w.seconds === l.seconds);
        return same ? { ...same, count: l.count } : { ...l, used: 0, startedAt: -Infinity };
      });
    }
    for (const w of this.windows) {
      const server = counts.get(w.seconds);
      if (server === undefined) continue;
      if (now >= w.startedAt + span(w)) {
        w.startedAt = now;
        w.used = 0;
      }
      w.used = Math.max(w.used, server);
      // The server opened its window when this call arrived, before the answer came back: starting
      // ours at the answer makes it end no earlier than the server's, however slow the call was.
      if (server === 1) w.startedAt = Math.max(w.startedAt, now);
    }
  }

  /** After a 429 nothing goes until its Retry-After has passed. */
  block(ms: number, now: number): void {
    this.blockedUntil = Math.max(this.blockedUntil, now + ms);
  }
}
