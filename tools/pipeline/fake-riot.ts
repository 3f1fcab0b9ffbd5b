// A stand-in for Riot's API on loopback (HTTPS), serving simulated matches in Match-V5 form: seed
// players by tier (League-Exp-V4), match ids by PUUID, matches and timelines. It announces and
// enforces rate limits like the real API and can answer 429, 5xx or not at all, on purpose.
import { readFileSync } from "node:fs";
import { createServer, type Server } from "node:https";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import type { MatchRecord } from "../dataset/match.ts";
import { REPO_ROOT } from "../dataset/source.ts";
import { APEX, DIVISIONS } from "./crawl.ts";

export interface FakeWorld {
  records: Map<string, MatchRecord>;
  /** Ids listed for players whose match is gone (answered 404). */
  gone: Set<string>;
  players: { puuid: string; tier: string; division: string }[];
  /** Each player's matches, newest first, as the ids endpoint lists them. */
  matchesOf: Map<string, string[]>;
}

/**
 * Spreads the matches over a pool of players so that each plays about `perPlayer` of them: the
 * same match is then listed for several players, as in the real API.
 */
export function makeWorld(
  records: readonly MatchRecord[],
  o: { perPlayer?: number; tiers?: readonly string[]; gone?: number } = {},
): FakeWorld {
  const perPlayer = o.perPlayer ?? 3;
  const tiers = o.tiers ?? ["EMERALD", "DIAMOND", "MASTER"];
  const group = Math.max(1, Math.ceil(records.length / perPlayer));
  const puuid = (n: number) => `fake-player-${String(n).padStart(6, "0")}`;
  const world: FakeWorld = {
    records: new Map(),
    gone: new Set(),
    players: [],
    matchesOf: new Map(),
  };
  const slots: { tier: string; division: string }[] = tiers.flatMap((tier) =>
    (APEX.includes(tier) ? ["I"] : [...DIVISIONS]).map((division) => ({ tier, division })),
  );
  for (let n = 0; n < group * 10; n++) {
    const slot = slots[n % slots.length];
    world.players.push({ puuid: puuid(n), ...slot });
    world.matchesOf.set(puuid(n), []);
  }
  records.forEach((record, i) => {
    const copy = structuredClone(record);
    const ids = copy.match.info.participants.map((_, k) => puuid(k * group + ((i * 7) % group)));
    copy.match.info.participants.forEach((p, k) => (p.puuid = ids[k]));
    copy.match.metadata.participants = ids;
    const id = copy.match.metadata.matchId;
    world.records.set(id, copy);
    for (const p of ids) world.matchesOf.get(p)!.unshift(id);
  });
  for (let g = 0; g < (o.gone ?? 0); g++) {
    const id = `EUW1_${9_000_000_000 + g}`;
    world.gone.add(id);
    world.matchesOf.get(puuid(g % (group * 10)))!.unshift(id);
  }
  return world;
}

export interface Faults {
  /** X-App-Rate-Limit and X-Method-Rate-Limit as announced and enforced. */
  appLimit?: string;
  methodLimit?: string;
  /** Every n-th request is answered 429 with Retry-After: 1. */
  every429?: number;
  /** Every n-th request is answered 503. */
  every5xx?: number;
  /** Every n-th request is never answered. */
  everyStall?: number;
}

export interface FakeRiot {
  base: string;
  /** What happened: calls, the faults served, and calls over the announced limits. */
  stats: { calls: number; limited: number; failed: number; stalled: number; overLimit: number };
  /** Match and timeline calls per match id: a match fetched twice shows here. */
  fetched: Map<string, number>;
  close(): Promise<void>;
}

const PAGE_SIZE = 50;

/** Counts calls in fixed windows that start at the first call, as Riot's limits count them. */
class Windows {
  private readonly windows: { count: number; ms: number; used: number; start: number }[];
  constructor(spec: string) {
    this.windows = spec.split(",").map((p) => {
      const [count, seconds] = p.split(":").map(Number);
      return { count, ms: seconds * 1000, used: 0, start: 0 };
    });
  }
  /** Counts a call; returns the ms to wait when it is over a limit (then it is not counted). */
  hit(now: number): number {
    for (const w of this.windows)
      if (now >= w.start + w.ms) Object.assign(w, { used: 0, start: now });
    const over = this.windows.find((w) => w.used >= w.count);
    if (over) return over.start + over.ms - now;
    for (const w of this.windows) w.used++;
    return 0;
  }
  counts(): string {
    return this.windows.map((w) => `${w.used}:${w.ms / 1000}`).join(",");
  }
  spec(): string {
    return this.windows.map((w) => `${w.count}:${w.ms / 1000}`).join(",");
  }
}

function methodOf(path: string): string {
  if (path.startsWith("/lol/league-exp/v4/entries/")) return "entries";
  if (path.includes("/by-puuid/")) return "ids";
  if (path.endsWith("/timeline")) return "timeline";
  return "match";
}

export function serveFakeRiot(
  world: FakeWorld,
  o: { key: string; faults?: Faults },
): Promise<FakeRiot> {
  const tls = join(REPO_ROOT, "tests/fixtures/tls");
  const faults = o.faults ?? {};
  const app = new Windows(faults.appLimit ?? "500:1,30000:600");
  const methods = new Map<string, Windows>();
  const stats = { calls: 0, limited: 0, failed: 0, stalled: 0, overLimit: 0 };
  const fetched = new Map<string, number>();
  const server: Server = createServer(
    { cert: readFileSync(join(tls, "server.pem")), key: readFileSync(join(tls, "server-key.pem")) },
    (req, res) => {
      const url = new URL(req.url ?? "/", "https://127.0.0.1");
      const path = url.pathname;
      const json = (status: number, body: unknown, headers: Record<string, string> = {}) => {
        res.writeHead(status, { "Content-Type": "application/json;charset=utf-8", ...headers });
        res.end(JSON.stringify(body));
      };
      const n = ++stats.calls;
      if (req.headers["x-riot-token"] === undefined)
        return json(401, { status: { message: "Unauthorized", status_code: 401 } });
      if (req.headers["x-riot-token"] !== o.key)
        return json(403, { status: { message: "Forbidden", status_code: 403 } });
      if (faults.everyStall && n % faults.everyStall === 0) {
        stats.stalled++;
        return; // never answered; the client has to give up on it
      }
      const method = methodOf(path);
      let own = methods.get(method);
      if (!own) methods.set(method, (own = new Windows(faults.methodLimit ?? "2000:10")));
      const now = Date.now();
      const appWait = app.hit(now);
      const ownWait = appWait ? 0 : own.hit(now);
      const limitHeaders = {
        "X-App-Rate-Limit": app.spec(),
        "X-App-Rate-Limit-Count": app.counts(),
        "X-Method-Rate-Limit": own.spec(),
        "X-Method-Rate-Limit-Count": own.counts(),
      };
      if (appWait || ownWait) {
        stats.overLimit++;
        return json(
          429,
          { status: { message: "Rate limit exceeded", status_code: 429 } },
          {
            ...limitHeaders,
            "Retry-After": String(Math.ceil((appWait || ownWait) / 1000)),
            "X-Rate-Limit-Type": appWait ? "application" : "method",
          },
        );
      }
      if (faults.every429 && n % faults.every429 === 0) {
        stats.limited++;
        return json(
          429,
          { status: { message: "Rate limit exceeded", status_code: 429 } },
          { ...limitHeaders, "Retry-After": "1", "X-Rate-Limit-Type": "method" },
        );
      }
      if (faults.every5xx && n % faults.every5xx === 0) {
        stats.failed++;
        return json(503, { status: { message: "Service unavailable", status_code: 503 } });
      }
      const notFound = () =>
        json(404, { status: { message: "Data not found", status_code: 404 } }, limitHeaders);

      let m: RegExpExecArray | null;
      if (
        (m = /^\/lol\/league-exp\/v4\/entries\/RANKED_SOLO_5x5\/([A-Z]+)\/(I|II|III|IV)$/.exec(
          path,
        ))
      ) {
        const [, tier, division] = m;
        const page = Number(url.searchParams.get("page") ?? "1");
        const all = world.players.filter((p) => p.tier === tier && p.division === division);
        const entries = all.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE).map((p, i) => ({
          leagueId: `fake-league-${tier}`,
          queueType: "RANKED_SOLO_5x5",
          tier,
          rank: division,
          puuid: p.puuid,
          leaguePoints: 50 + (i % 50),
          wins: 60 + (i % 40),
          losses: 55 + (i % 40),
          veteran: false,
          inactive: false,
          freshBlood: false,
          hotStreak: false,
        }));
        return json(200, entries, limitHeaders);
      }
      if ((m = /^\/lol\/match\/v5\/matches\/by-puuid\/([A-Za-z0-9_-]+)\/ids$/.exec(path))) {
        const ids = world.matchesOf.get(m[1]) ?? [];
        const queue = url.searchParams.get("queue");
        const start = Number(url.searchParams.get("start") ?? "0");
        const count = Math.min(100, Number(url.searchParams.get("count") ?? "20"));
        const listed = ids.filter(
          (id) =>
            world.gone.has(id) ||
            queue === null ||
            String(world.records.get(id)?.match.info.queueId) === queue,
        );
        return json(200, listed.slice(start, start + count), limitHeaders);
      }
      if ((m = /^\/lol\/match\/v5\/matches\/([A-Z0-9]+_\d+)(\/timeline)?$/.exec(path))) {
        const record = world.records.get(m[1]);
        if (!record) return notFound();
        fetched.set(`${m[1]}${m[2] ?? ""}`, (fetched.get(`${m[1]}${m[2] ?? ""}`) ?? 0) + 1);
        if (m[2]) return record.timeline ? json(200, record.timeline, limitHeaders) : notFound();
        return json(200, record.match, limitHeaders);
      }
      return notFound();
    },
  );
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      server.off("error", reject);
      const port = (server.address() as AddressInfo).port;
      resolve({
        base: `https://127.0.0.1:${port}`,
        stats,
        fetched,
        close: () =>
          new Promise<void>((done) => {
            server.closeAllConnections();
            server.close(() => done());
          }),
      });
    });
  });
}
