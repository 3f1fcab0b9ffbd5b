import { spawn } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gunzipSync, gzipSync } from "node:zlib";
import { afterAll, describe, expect, it } from "vitest";
import { sha256Hex, validatePack } from "../../web/data/pack.ts";
import { Aggregator } from "../dataset/aggregate.ts";
import type { MatchRecord } from "../dataset/match.ts";
import { REPO_ROOT } from "../dataset/source.ts";
import { publicKeyFromHex } from "../pack/keys.ts";
import { verifyPack } from "../pack/verify.ts";
import { aggregateTables, withDatabase } from "./aggregate.ts";
import { crawl, rawPath } from "./crawl.ts";
import { makeWorld, serveFakeRiot, type Faults, type FakeWorld } from "./fake-riot.ts";
import { Normaliser, skipReason } from "./normalise.ts";
import { normaliseCrawl } from "./pipeline.ts";
import {
  parseCounts,
  parseLimits,
  RateWindows,
  retryAfterMs,
  WINDOW_MARGIN_MS,
} from "./ratelimit.ts";
import { RiotClient, type RiotClientOptions } from "./riot.ts";
import { BatchWriter, tableGlob } from "./store.ts";
import { simulatedTables } from "./world.ts";

const KEY = "RGAPI-00000000-fake-test-key-0000";
const CA = readFileSync(join(REPO_ROOT, "tests/fixtures/tls/ca.pem"));
const TEST_PUBLIC = join(REPO_ROOT, "tests/fixtures/pack/test-public-key.hex");
const TEST_SECRET = join(REPO_ROOT, "tests/fixtures/pack/test-secret-key.pem");
const tables = simulatedTables();
const PARTITION = { patch: tables.options.patch, region: tables.options.region };

const temporary: string[] = [];
const tempDir = () => {
  const dir = mkdtempSync(join(tmpdir(), "dravine-pipeline-"));
  temporary.push(dir);
  return dir;
};
afterAll(() => {
  for (const dir of temporary) rmSync(dir, { recursive: true, force: true });
});

/** Simulated matches with a few the statistics leave out: another patch and remakes. */
function worldOf(seed: string, matches: number, gone = 0, perPlayer = 3): FakeWorld {
  const records = tables.simulate(seed, matches);
  records.forEach((r, i) => {
    if (i % 23 === 5) r.match.info.gameVersion = "16.12.704.1";
    if (i % 31 === 7) r.match.info.gameDuration = 200;
  });
  return makeWorld(records, { gone, perPlayer });
}

const counted = (world: FakeWorld) =>
  [...world.records.values()]
    .filter((r) => skipReason(r.match.info, tables.options) === null)
    .map((r) => r.match.metadata.matchId)
    .sort();

function storedIds(dir: string): string[] {
  const log = readFileSync(join(dir, "crawl.log"), "utf8").split("\n");
  return log
    .filter((l) => l.startsWith("stored ") && l.endsWith(" patch"))
    .map((l) => l.split(" ")[1])
    .sort();
}

describe("rate limit headers", () => {
  it.each([
    ["20:1,100:120", [20, 1, 100, 120]],
    [" 500:10 , 30000:600", [500, 10, 30000, 600]],
    ["20:1,bad,0:5,7", [20, 1]],
    ["", []],
  ])("reads %j", (text, flat) => {
    expect(parseLimits(text).flatMap((l) => [l.count, l.seconds])).toEqual(flat);
  });

  it("reads counts by window and Retry-After in seconds or as a date", () => {
    expect([...parseCounts("3:1,57:120")]).toEqual([
      [1, 3],
      [120, 57],
    ]);
    expect(retryAfterMs("7")).toBe(7000);
    expect(retryAfterMs(new Date(10_000).toUTCString(), 4_000)).toBe(6000);
    expect(retryAfterMs("soon")).toBeNull();
  });

  it("waits for the fullest window, adopts the server's higher count and holds after a 429", () => {
    const w = new RateWindows(parseLimits("2:1,3:10"));
    w.take(0);
    w.take(100);
    expect(w.waitMs(200)).toBe(800 + WINDOW_MARGIN_MS); // the 1 s window is full until 1000
    w.take(1000);
    expect(w.waitMs(1500)).toBe(8500 + WINDOW_MARGIN_MS); // now the 10 s window is
    const fresh = new RateWindows(parseLimits("5:1"));
    fresh.take(0);
    fresh.update([], parseCounts("5:1"), 10); // someone else used the key
    expect(fresh.waitMs(20)).toBe(980 + WINDOW_MARGIN_MS);
    fresh.block(3000, 2000);
    expect(fresh.waitMs(2500)).toBe(2500);
    // A first call that took 400 ms to be counted moves our window to where the server's is.
    const slow = new RateWindows(parseLimits("2:1"));
    slow.take(0);
    slow.update([], parseCounts("1:1"), 400);
    slow.take(500);
    expect(slow.waitMs(1000)).toBe(400 + 1000 + WINDOW_MARGIN_MS - 1000);
  });
});

describe("which matches count", () => {
  const [sample] = tables.simulate("skip-reasons", 1);
  it.each<[string, (info: MatchRecord["match"]["info"]) => void, string | null]>([
    ["ranked solo/duo of the patch", () => {}, null],
    ["flex", (i) => (i.queueId = 440), "queue"],
    ["Howling Abyss", (i) => (i.mapId = 12), "map"],
    ["the patch before", (i) => (i.gameVersion = "16.12.704.5120"), "patch"],
    ["a later patch sharing the prefix", (i) => (i.gameVersion = "16.130.1.1"), "patch"],
    ["under five minutes", (i) => (i.gameDuration = 299), "remake"],
    ["remade later", (i) => (i.participants[3].gameEndedInEarlySurrender = true), "remake"],
  ])("%s", (_name, change, reason) => {
    const record = structuredClone(sample);
    change(record.match.info);
    expect(skipReason(record.match.info, tables.options)).toBe(reason);
    const { players } = new Normaliser(tables.options).normalise(record);
    expect(players.length).toBe(reason === null ? 10 : 0);
  });
});

describe("the SQL aggregation", () => {
  it("gives what the in-memory aggregator gives, with and without timelines", async () => {
    const records = tables.simulate("sql-agrees", 1500);
    records.forEach((r, i) => {
      if (i % 5 === 1) delete r.timeline;
      if (i % 97 === 3) r.match.info.queueId = 440;
      if (i % 89 === 4) r.match.info.gameDuration = 250;
      if (i % 83 === 6) r.match.info.mapId = 12;
    });
    const memory = new Aggregator(tables.options);
    const writer = new BatchWriter();
    for (const r of records) memory.add(r);
    const normaliser = new Normaliser(tables.options);
    for (const r of records) writer.add(normaliser.normalise(r));
    const dir = tempDir();
    await writer.write(dir, PARTITION, "b1");
    const sql = await aggregateTables({ ...tables.options, dir });
    expect(sql.matches).toBeLessThan(1500);
    expect(JSON.stringify(sql)).toBe(JSON.stringify(memory.result()));
  }, 30_000);
});

async function crawlAgainst(world: FakeWorld, faults: Faults, client: Partial<RiotClientOptions>) {
  const fake = await serveFakeRiot(world, { key: KEY, faults });
  const dir = tempDir();
  const lines: string[] = [];
  try {
    const report = await crawl({
      dir,
      client: new RiotClient({
        key: KEY,
        platformBase: fake.base,
        regionalBase: fake.base,
        ca: CA,
        backoffMs: 20,
        ...client,
      }),
      patch: PARTITION.patch,
      queue: 420,
      tiers: ["EMERALD", "DIAMOND", "MASTER"],
      matches: 1_000_000,
      log: (l) => lines.push(l),
    });
    return { dir, report, fake, lines };
  } finally {
    await fake.close();
  }
}

describe("the crawl against the stand-in API", () => {
  const world = worldOf("crawl-faults", 30, 2, 6);
  it.each<[string, Faults, Partial<RiotClientOptions>]>([
    ["tight announced limits", { appLimit: "40:1,400:60", methodLimit: "20:1" }, {}],
    ["429 with Retry-After", { every429: 50 }, {}],
    ["503 answers", { every5xx: 6 }, {}],
    ["stalled answers", { everyStall: 25 }, { timeoutMs: 1000 }],
  ])(
    "loses and repeats no match with %s",
    async (_name, faults, client) => {
      const { dir, report, fake } = await crawlAgainst(world, faults, client);
      expect(storedIds(dir)).toEqual(counted(world));
      expect(report.missing).toBe(2);
      expect(report.failed).toBe(0);
      // No call went over the announced limits, and no match was fetched twice.
      expect(fake.stats.overLimit).toBe(0);
      expect([...fake.fetched.values()].every((n) => n === 1)).toBe(true);
      const anyFault = fake.stats.limited + fake.stats.failed + fake.stats.stalled;
      if (faults.every429 || faults.every5xx || faults.everyStall)
        expect(anyFault).toBeGreaterThan(0);
    },
    30_000,
  );

  it("stops at once, without the key in its message, when the key is refused", async () => {
    const fake = await serveFakeRiot(world, { key: KEY });
    try {
      const run = crawl({
        dir: tempDir(),
        client: new RiotClient({
          key: "RGAPI-wrong",
          platformBase: fake.base,
          regionalBase: fake.base,
          ca: CA,
        }),
        patch: PARTITION.patch,
        queue: 420,
        tiers: ["EMERALD"],
        matches: 10,
      });
      await expect(run).rejects.toThrow(/403, the API key is refused/);
      await run.catch((e: Error) => expect(e.message).not.toContain("RGAPI-wrong"));
      expect(fake.stats.calls).toBe(1);
    } finally {
      await fake.close();
    }
  });
});

function filesUnder(dir: string): string[] {
  return readdirSync(dir, { recursive: true, encoding: "utf8" })
    .map((n) => join(dir, n))
    .filter((p) => statSync(p).isFile());
}

function runTool(
  args: string[],
  env: Record<string, string>,
  onSpawn?: (kill: () => void) => void,
) {
  return new Promise<{ code: number | null; stderr: string }>((resolve) => {
    const child = spawn(process.execPath, ["--import", "tsx", "tools/pipeline/main.ts", ...args], {
      cwd: REPO_ROOT,
      env: { ...process.env, ...env },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (d: Buffer) => (stderr += d.toString()));
    child.stdout.on("data", (d: Buffer) => (stderr += d.toString()));
    onSpawn?.(() => child.kill("SIGKILL"));
    child.on("close", (code) => resolve({ code, stderr }));
  });
}

describe("the whole pipeline", () => {
  it("crawls through faults and a crash, and makes a pack the app accepts, equal to counting the matches in memory", async () => {
    const world = worldOf("whole-pipeline", 300, 3);
    const fake = await serveFakeRiot(world, {
      key: KEY,
      faults: { appLimit: "400:1,20000:120", every429: 400, every5xx: 37, everyStall: 151 },
    });
    const data = tempDir();
    const out = join(tempDir(), "pack");
    const caFile = join(tempDir(), "ca.pem");
    writeFileSync(caFile, CA);
    const common = [
      "--data",
      data,
      "--platform-base",
      fake.base,
      "--regional-base",
      fake.base,
      "--ca",
      caFile,
      "--tiers",
      "EMERALD,DIAMOND,MASTER",
      "--timeout-ms",
      "300",
      "--backoff-ms",
      "50",
    ];
    try {
      // The first crawl is killed once a third of the matches are stored.
      const first = await runTool(["crawl", ...common], { RIOT_API_KEY: KEY }, (kill) => {
        const timer = setInterval(() => {
          const log = join(data, "crawl", "EUW", "crawl.log");
          const stored = existsSync(log)
            ? readFileSync(log, "utf8").split("\nstored ").length - 1
            : 0;
          if (stored >= 100) {
            clearInterval(timer);
            kill();
          }
        }, 20);
      });
      expect(first.code).toBeNull(); // killed, not finished
      const keyFile = join(tempDir(), "key");
      writeFileSync(keyFile, KEY + "\n");
      const second = await runTool(
        ["run", ...common, "--key-file", keyFile, "--out", out, "--secret-key", TEST_SECRET],
        { RIOT_API_KEY: "" },
      );
      expect(second.stderr).toMatch(/pack: .* holds patch 16\.13/);
      expect(second.code).toBe(0);

      // Every match once: in the crawl, in the tables and in the statistics.
      const expected = counted(world);
      expect(storedIds(join(data, "crawl", "EUW"))).toEqual(expected);
      const rows = await withDatabase({}, async (c) => {
        const read = (t: "matches" | "participants") =>
          `read_parquet('${tableGlob(join(data, "tables"), t)}')`;
        return (
          await c.runAndReadAll(
            `SELECT (SELECT count(*) FROM ${read("matches")})::INTEGER AS matches,
                      (SELECT count(DISTINCT match_id) FROM ${read("matches")})::INTEGER AS distinct_matches,
                      (SELECT count(*) FROM ${read("participants")})::INTEGER AS players,
                      (SELECT count(DISTINCT (match_id, participant_id)) FROM ${read("participants")})::INTEGER AS distinct_players`,
          )
        ).getRowObjectsJS()[0];
      });
      expect(rows.matches).toBe(world.records.size);
      expect(rows.distinct_matches).toBe(world.records.size);
      expect(rows.distinct_players).toBe(rows.players);

      // The app's own checks: the host's signature and digests, then the page's.
      const manifest = verifyPack(out, publicKeyFromHex(readFileSync(TEST_PUBLIC, "utf8")));
      expect(manifest.matches).toBe(expected.length);
      const files = Object.fromEntries(
        ["champions.json", "items.json", "builds.json"].map((n) => [
          n,
          readFileSync(join(out, n), "utf8"),
        ]),
      );
      const valid = await validatePack(
        { manifest: readFileSync(join(out, "manifest.json"), "utf8"), files },
        sha256Hex,
      );
      expect(valid?.manifest.matches).toBe(expected.length);

      // The JSON answers, through Parquet and SQL, count as the matches do in memory.
      const memory = new Aggregator(tables.options);
      for (const id of [...world.records.keys()].sort()) {
        const stored = JSON.parse(
          gunzipSync(readFileSync(rawPath(join(data, "crawl", "EUW"), id))).toString("utf8"),
        ) as MatchRecord;
        memory.add(stored);
        expect(stored.match).toEqual(world.records.get(id)!.match);
      }
      expect(files["builds.json"]).toBe(JSON.stringify(memory.result()) + "\n");

      // The key is in no log line and no file.
      expect(first.stderr + second.stderr).not.toContain(KEY);
      for (const file of filesUnder(data)) {
        const bytes = readFileSync(file);
        const text = file.endsWith(".gz") ? gunzipSync(bytes).toString() : bytes.toString();
        expect(text.includes(KEY), file).toBe(false);
      }
    } finally {
      await fake.close();
    }
  }, 60_000);

  it("normalises a match once, however often it runs and whatever a crash left", async () => {
    const world = worldOf("normalise-again", 30);
    const crawlDir = tempDir();
    for (const [id, record] of world.records) {
      const path = rawPath(crawlDir, id);
      mkdirSync(join(path, ".."), { recursive: true });
      writeFileSync(path, gzipSync(JSON.stringify(record)));
    }
    const tablesDir = tempDir();
    const run = () =>
      normaliseCrawl({
        crawlDir,
        tablesDir,
        partition: PARTITION,
        options: tables.options,
        batchSize: 7,
      });
    const first = await run();
    expect(first.added).toBe(30);
    expect(first.skipped).toEqual({ patch: 2, remake: 1 });
    // A participants file without its matches file is what a crash between the two leaves.
    const players = join(tablesDir, "participants", "patch=16.13", "region=EUW");
    const orphan = readdirSync(players)[0];
    writeFileSync(join(players, "batch-zz-orphan.parquet"), readFileSync(join(players, orphan)));
    const again = await run();
    expect(again.added).toBe(0);
    expect(again.total).toBe(30);
    expect(existsSync(join(players, "batch-zz-orphan.parquet"))).toBe(false);
    const builds = await aggregateTables({ ...tables.options, dir: tablesDir });
    expect(builds.matches).toBe(27);
  });
});
