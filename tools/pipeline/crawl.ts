// Crawls the ranked solo/duo matches of one region: seed players by tier (League-Exp-V4), their
// match ids (Match-V5 by PUUID), then each match and its timeline. Every step is written to an
// append-only log before the next, and every match to its own compressed file, so a crawl that
// stops (a crash, a kill, a lost network) continues where it was and never fetches a match twice.
import {
  appendFileSync,
  existsSync,
  mkdirSync,
  openSync,
  readFileSync,
  renameSync,
  writeFileSync,
  closeSync,
  fsyncSync,
} from "node:fs";
import { dirname, join } from "node:path";
import { gunzipSync, gzipSync } from "node:zlib";
import type { MatchDto } from "../dataset/match.ts";
import { skipReason } from "./normalise.ts";
import { RiotError, type RiotClient } from "./riot.ts";

export const QUEUE_TYPE = "RANKED_SOLO_5x5";
export const DIVISIONS = ["I", "II", "III", "IV"] as const;
export const APEX = ["MASTER", "GRANDMASTER", "CHALLENGER"];
export const TIERS = [
  "IRON",
  "BRONZE",
  "SILVER",
  "GOLD",
  "PLATINUM",
  "EMERALD",
  "DIAMOND",
  ...APEX,
] as const;

export interface CrawlOptions {
  /** The crawl's folder: its log and the raw matches (`raw/<shard>/<id>.json.gz`). */
  dir: string;
  client: RiotClient;
  patch: string;
  queue: number;
  /** Seed tiers, highest first is a good order: the crawl goes through them in the order given. */
  tiers: readonly string[];
  /** Stop once this many matches of the patch are stored. */
  matches: number;
  /** League-Exp pages per tier and division at most. */
  pagesPerDivision?: number;
  /** Match-V5 `startTime`/`endTime` (epoch seconds): the patch's days. */
  startTime?: number;
  endTime?: number;
  /** Calls in flight for matches at once. */
  parallel?: number;
  log?: (line: string) => void;
}

export interface CrawlReport {
  stored: number;
  ofPatch: number;
  missing: number;
  failed: number;
  players: number;
}

// Names that become part of a path or a URL are checked first: they come from the network.
/** Calls that failed every try in a row before the crawl stops. */
export const GIVE_UP_IN_A_ROW = 5;

const MATCH_ID = /^[A-Z0-9]{2,8}_\d{1,20}$/;
const PUUID = /^[A-Za-z0-9_-]{1,128}$/;

export function rawPath(dir: string, matchId: string): string {
  return join(dir, "raw", matchId.slice(-2), `${matchId}.json.gz`);
}

/** Writes a file whole or not at all. */
function writeAtomically(path: string, data: Buffer): void {
  mkdirSync(dirname(path), { recursive: true });
  const temporary = `${path}.tmp`;
  const fd = openSync(temporary, "w");
  try {
    writeFileSync(fd, data);
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
  renameSync(temporary, path);
}

/** The crawl's memory: what it has seen and done, replayed from its log on a restart. */
class CrawlState {
  readonly pages = new Map<string, number>();
  readonly players: string[] = [];
  private readonly playerSet = new Set<string>();
  readonly listed = new Set<string>();
  readonly queued: string[] = [];
  private readonly queuedSet = new Set<string>();
  readonly missing = new Set<string>();
  /** Matches stored, and of those the ones of the patch that count. */
  readonly storedIds = new Set<string>();
  readonly ofPatch = new Set<string>();
  private readonly logPath: string;

  constructor(private readonly dir: string) {
    this.logPath = join(dir, "crawl.log");
    mkdirSync(dir, { recursive: true });
    if (!existsSync(this.logPath)) return;
    const text = readFileSync(this.logPath, "utf8");
    // A line cut short by a crash has no line break: it never happened.
    const lines = text.split("\n");
    lines.pop();
    for (const line of lines) {
      const [kind, a, b] = line.split(" ");
      if (kind === "page") this.pages.set(a, Number(b));
      else if (kind === "player") this.addPlayer(a);
      else if (kind === "listed") this.listed.add(a);
      else if (kind === "match") this.addMatch(a);
      else if (kind === "missing") this.missing.add(a);
      else if (kind === "stored") {
        this.storedIds.add(a);
        if (b === "patch") this.ofPatch.add(a);
      }
    }
    if (text.length && !text.endsWith("\n")) writeFileSync(this.logPath, lines.join("\n") + "\n");
  }

  private record(line: string): void {
    appendFileSync(this.logPath, line + "\n");
  }

  private addPlayer(puuid: string): boolean {
    if (this.playerSet.has(puuid)) return false;
    this.playerSet.add(puuid);
    this.players.push(puuid);
    return true;
  }

  private addMatch(id: string): boolean {
    if (this.queuedSet.has(id)) return false;
    this.queuedSet.add(id);
    this.queued.push(id);
    return true;
  }

  page(key: string, entries: readonly string[]): void {
    const fresh = entries.filter((p) => this.addPlayer(p));
    if (fresh.length) this.record(fresh.map((p) => `player ${p}`).join("\n"));
    this.pages.set(key, entries.length);
    this.record(`page ${key} ${entries.length}`);
  }

  list(puuid: string, ids: readonly string[]): void {
    const fresh = ids.filter((id) => this.addMatch(id));
    if (fresh.length) this.record(fresh.map((id) => `match ${id}`).join("\n"));
    this.listed.add(puuid);
    this.record(`listed ${puuid}`);
  }

  /** A file whose "stored" line a crash cut off. */
  storedUnlogged(): string[] {
    return this.queued.filter((id) => !this.storedIds.has(id) && existsSync(rawPath(this.dir, id)));
  }

  stored(id: string, counts: boolean): void {
    this.storedIds.add(id);
    if (counts) this.ofPatch.add(id);
    this.record(`stored ${id} ${counts ? "patch" : "other"}`);
  }

  gone(id: string): void {
    this.missing.add(id);
    this.record(`missing ${id}`);
  }
}

/** Whether a match is one the statistics count; its timeline is fetched only then. */
const counts = (match: MatchDto, o: CrawlOptions): boolean => skipReason(match.info, o) === null;

export async function crawl(o: CrawlOptions): Promise<CrawlReport> {
  const state = new CrawlState(o.dir);
  const log = o.log ?? (() => {});
  let failed = 0;
  const parallel = Math.max(1, o.parallel ?? 4);

  // A restart finds matches stored by the run before it whose "stored" line the crash cut off.
  for (const id of state.storedUnlogged()) {
    const stored = JSON.parse(gunzipSync(readFileSync(rawPath(o.dir, id))).toString("utf8")) as {
      match: MatchDto;
    };
    state.stored(id, counts(stored.match, o));
  }

  const fetchMatch = async (id: string): Promise<void> => {
    const match = await o.client.getText("regional", "match", `/lol/match/v5/matches/${id}`);
    if (match === null) return state.gone(id);
    const parsed = JSON.parse(match) as MatchDto;
    const wanted = counts(parsed, o);
    let timeline: string | null = null;
    if (wanted) {
      timeline = await o.client.getText(
        "regional",
        "timeline",
        `/lol/match/v5/matches/${id}/timeline`,
      );
    }
    // The answers are kept as they came, so any later pack can be made again from them.
    const raw = `{"match":${match}${timeline === null ? "" : `,"timeline":${timeline}`}}`;
    writeAtomically(rawPath(o.dir, id), gzipSync(raw));
    state.stored(id, wanted);
  };

  // The queue only grows and a match once done stays done: one pass over it serves the whole run.
  let cursor = 0;
  const nextBatch = (): string[] => {
    const batch: string[] = [];
    while (batch.length < parallel && cursor < state.queued.length) {
      const id = state.queued[cursor++];
      if (!state.missing.has(id) && !state.storedIds.has(id)) batch.push(id);
    }
    return batch;
  };

  // A call that failed every try is left for the next run; several in a row mean the API is down.
  let inARow = 0;
  const giveUp = (error: Error) => {
    failed++;
    log(`${error.message}; left for the next run`);
    if (++inARow >= GIVE_UP_IN_A_ROW)
      throw new RiotError(
        `${inARow} calls in a row failed every try; the crawl stops here and continues when run again`,
        0,
        true,
      );
  };

  let reported = Math.floor(state.ofPatch.size / 100);
  const drain = async (): Promise<boolean> => {
    // Matches first: they are what the crawl is for; players and pages only feed the queue.
    while (state.ofPatch.size < o.matches) {
      const batch = nextBatch();
      if (!batch.length) break;
      const results = await Promise.allSettled(batch.map(fetchMatch));
      for (const r of results) {
        if (r.status === "fulfilled") inARow = 0;
        else if (!(r.reason instanceof RiotError) || r.reason.fatal) throw r.reason;
        else giveUp(r.reason);
      }
      const hundreds = Math.floor(state.ofPatch.size / 100);
      if (hundreds > reported) log(`${(reported = hundreds) * 100} matches of ${o.patch}`);
    }
    return state.ofPatch.size >= o.matches;
  };

  const window = [
    o.startTime !== undefined ? `&startTime=${Math.floor(o.startTime)}` : "",
    o.endTime !== undefined ? `&endTime=${Math.floor(o.endTime)}` : "",
  ].join("");

  /** A refused key stops the crawl at once. */
  const spared = async <T>(call: () => Promise<T>): Promise<T | undefined> => {
    try {
      const value = await call();
      inARow = 0;
      return value;
    } catch (error) {
      if (!(error instanceof RiotError) || error.fatal) throw error;
      giveUp(error);
      return undefined;
    }
  };

  for (const tier of o.tiers)
    if (!(TIERS as readonly string[]).includes(tier)) throw new Error(`unknown tier ${tier}`);
  let playerCursor = 0;
  outer: for (const tier of o.tiers) {
    const divisions = APEX.includes(tier) ? ["I"] : DIVISIONS;
    for (const division of divisions) {
      for (let page = 1; page <= (o.pagesPerDivision ?? 1_000_000); page++) {
        const key = `${tier}/${division}/${page}`;
        if (!state.pages.has(key)) {
          const entries = await spared(() =>
            o.client.get<{ puuid?: string }[]>(
              "platform",
              "league-exp-entries",
              `/lol/league-exp/v4/entries/${QUEUE_TYPE}/${tier}/${division}?page=${page}`,
            ),
          );
          // Without this page there is no telling whether the division goes on.
          if (entries === undefined) break;
          const puuids = (entries ?? [])
            .map((e) => e.puuid)
            .filter((p): p is string => typeof p === "string" && PUUID.test(p));
          state.page(key, puuids);
        }
        while (playerCursor < state.players.length) {
          const puuid = state.players[playerCursor++];
          if (state.listed.has(puuid)) continue;
          const ids = await spared(() =>
            o.client.get<string[]>(
              "regional",
              "match-ids-by-puuid",
              `/lol/match/v5/matches/by-puuid/${puuid}/ids?queue=${o.queue}&type=ranked&start=0&count=100${window}`,
            ),
          );
          if (ids === undefined) continue;
          state.list(
            puuid,
            (ids ?? []).filter((id) => typeof id === "string" && MATCH_ID.test(id)),
          );
          if (await drain()) break outer;
        }
        if (await drain()) break outer;
        if (state.pages.get(key) === 0) break;
      }
    }
  }
  await drain();
  return {
    stored: state.storedIds.size,
    ofPatch: state.ofPatch.size,
    missing: state.missing.size,
    failed,
    players: state.players.length,
  };
}
