// The statistics pipeline's figures beside their goals:
//   normalisation: matches with timelines per second per core, from stored answers of a real size;
//   aggregation: time and peak memory at 100,000 and 1,000,000 matches (rows generated in SQL).
//   npx tsx bench/pipeline/main.ts [--sizes 100000,1000000] [--threads 2]
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gunzipSync, gzipSync } from "node:zlib";
import type { MatchRecord } from "../../tools/dataset/match.ts";
import { REPO_ROOT } from "../../tools/dataset/source.ts";
import { withDatabase } from "../../tools/pipeline/aggregate.ts";
import { Normaliser } from "../../tools/pipeline/normalise.ts";
import { BatchWriter, partitionDir } from "../../tools/pipeline/store.ts";
import { simulatedTables } from "../../tools/pipeline/world.ts";

function arg(name: string): string | undefined {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : undefined;
}

const THREADS = Number(arg("--threads") ?? "2");
const SIZES = (arg("--sizes") ?? "100000,1000000").split(",").map(Number);
const tables = simulatedTables();

/**
 * What a real answer holds beyond what the statistics read: per-minute frames of every player,
 * the challenge counters and the other events. Added so that parsing costs what it costs.
 */
function realSize(record: MatchRecord): MatchRecord {
  const r = structuredClone(record) as MatchRecord & Record<string, unknown>;
  const challenges = Object.fromEntries(
    Array.from({ length: 125 }, (_, i) => [`challengeCounter${i}`, i * 1.5]),
  );
  for (const p of r.match.info.participants as unknown as Record<string, unknown>[]) {
    for (let i = 0; i < 110; i++) p[`statistic${i}`] = i * 37;
    p.challenges = challenges;
    p.missions = { playerScore0: 1, playerScore1: 2, playerScore2: 3 };
  }
  for (const frame of r.timeline!.info.frames as unknown as Record<string, unknown>[]) {
    const participantFrames: Record<string, unknown> = {};
    for (let id = 1; id <= 10; id++) {
      const stats = Object.fromEntries(
        Array.from({ length: 25 }, (_, i) => [`championStat${i}`, 100 + i]),
      );
      const damage = Object.fromEntries(
        Array.from({ length: 12 }, (_, i) => [`damageStat${i}`, 1000 + i]),
      );
      participantFrames[String(id)] = {
        championStats: stats,
        damageStats: damage,
        currentGold: 500,
        goldPerSecond: 0,
        jungleMinionsKilled: 12,
        level: 9,
        minionsKilled: 80,
        participantId: id,
        position: { x: 7000, y: 7100 },
        timeEnemySpentControlled: 1200,
        totalGold: 5200,
        xp: 6400,
      };
    }
    frame.participantFrames = participantFrames;
    const events = frame.events as Record<string, unknown>[];
    for (let i = 0; i < 14; i++)
      events.push({
        type: "WARD_PLACED",
        timestamp: 1,
        creatorId: 1 + (i % 10),
        wardType: "YELLOW",
      });
    for (let i = 0; i < 3; i++)
      events.push({
        type: "CHAMPION_KILL",
        timestamp: 2,
        killerId: 1 + i,
        victimId: 6 + i,
        bounty: 300,
        position: { x: 1, y: 2 },
        victimDamageDealt: Array.from({ length: 6 }, () => ({
          basic: false,
          magicDamage: 120,
          name: "Champion",
          participantId: 6 + i,
          physicalDamage: 80,
          spellName: "spell",
          spellSlot: 1,
          trueDamage: 0,
          type: "OTHER",
        })),
      });
  }
  return r;
}

function cpuSeconds(start: NodeJS.CpuUsage): number {
  const d = process.cpuUsage(start);
  return (d.user + d.system) / 1e6;
}

async function normaliseFigure(): Promise<{ perCore: number; kb: number }> {
  const matches = 1000;
  const raw = tables
    .simulate("bench/normalise", matches)
    .map((r) => gzipSync(JSON.stringify(realSize(r))));
  const kb = raw.reduce((n, b) => n + gunzipSync(b).length, 0) / matches / 1024;
  const normaliser = new Normaliser(tables.options);
  const dir = mkdtempSync(join(tmpdir(), "dravine-bench-"));
  try {
    const cpu = process.cpuUsage();
    const writer = new BatchWriter();
    for (const bytes of raw)
      writer.add(
        normaliser.normalise(JSON.parse(gunzipSync(bytes).toString("utf8")) as MatchRecord),
      );
    await writer.write(dir, { patch: "16.13", region: "EUW" }, "bench");
    return { perCore: matches / cpuSeconds(cpu), kb };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const list = (values: readonly (string | number)[]) =>
  `[${values.map((v) => (typeof v === "number" ? String(v) : `'${v}'`)).join(", ")}]`;

/** Writes `matches` synthetic matches of normalised rows, with the real champions and items. */
async function generate(dir: string, matches: number): Promise<void> {
  const items = Object.values(tables.items.items);
  const completed = items.filter((i) => i.kind === "completed").map((i) => i.id);
  const boots = items.filter((i) => i.kind === "boots" && i.id !== 1001).map((i) => i.id);
  const champions = Object.keys(tables.champions.champions).sort();
  const rules = tables.options.ruleIds;
  const pick = (n: number, skew = 2) => `1 + floor(${n} * pow(random(), ${skew}))::INTEGER`;
  const players = partitionDir(dir, "participants", { patch: "16.13", region: "EUW" });
  const games = partitionDir(dir, "matches", { patch: "16.13", region: "EUW" });
  await withDatabase({ threads: THREADS }, async (c) => {
    await c.run(`SELECT setseed(0.32)`);

    mkdirSync(players, { recursive: true });
    mkdirSync(games, { recursive: true });
    await c.run(`COPY (SELECT 'EUW1_' || m AS match_id, '16.13.1' AS game_version, 420 AS queue,
        11 AS map, 1800 AS duration, NULL::VARCHAR AS skipped FROM range(${matches}) t(m))
      TO '${join(games, "bench.parquet")}' (FORMAT parquet, COMPRESSION zstd)`);
    await c.run(`COPY (
      WITH base AS (
        SELECT 'EUW1_' || m AS match_id, p AS participant_id,
          ${list(["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"])}[1 + (p - 1) % 5] AS role,
          ${list(champions)}[${pick(champions.length, 2.5)}] AS champion,
          (p <= 5) = (m % 2 = 0) AS win,
          list_transform(range(3 + floor(random() * 4)::INTEGER),
            x -> ${list(completed)}[${pick(completed.length)}]) AS bought,
          ${list(boots)}[${pick(boots.length)}] AS boots,
          floor(random() * 6)::INTEGER AS skill, floor(random() * 24)::INTEGER AS page,
          ${list(["physical", "magic", "physical"])}[1 + floor(random() * 3)::INTEGER] AS path,
          ${list(champions)}[${pick(champions.length, 2.5)}] AS opponent,
          list_filter(${list(rules)}, r -> random() < 0.15) AS enemy_rules
        FROM range(${matches}) a(m), range(1, 11) b(p))
      SELECT match_id, participant_id, champion, role, win, bought || [boots, 0] AS final_items,
        list_distinct(bought) AS completed, true AS order_known, boots,
        list_distinct(bought) || [boots] AS included,
        CASE WHEN role = 'UTILITY' THEN [3865, 2003, 2003] ELSE [1055, 2003] END AS start_items,
        CASE WHEN role = 'JUNGLE' THEN 1101 + skill % 3 END AS pet,
        [[1,2,3,1,1,4,1,2,1,2,4,2,2,3,3], [1,3,2,1,1,4,1,3,1,3,4,3,3,2,2],
         [2,1,3,2,2,4,2,1,2,1,4,1,1,3,3], [3,1,2,3,3,4,3,1,3,1,4,1,1,2,2],
         [1,2,3,1,1,4,1,3,1,3,4,3,3,2,2], [2,3,1,2,2,4,2,3,2,3,4,3,3,1,1]][skill + 1] AS skills,
        [[1,2,3],[1,3,2],[2,1,3],[3,1,2],[1,3,2],[2,3,1]][skill + 1] AS skill_priority,
        path, 8000 + 100 * (page % 5) AS primary_style, 8100 + 100 * ((page + 1) % 5) AS sub_style,
        [8005 + page % 4, 9111, 9104 + page % 2, 8014, 8345, 8347] AS perks, [5005, 5008, 5001 + page % 3] AS shards,
        [4, ${list([14, 12, 11, 7, 3, 21, 1, 6])}[1 + page % 8]] AS spells, opponent, enemy_rules
      FROM base)
      TO '${join(players, "bench.parquet")}' (FORMAT parquet, COMPRESSION zstd)`);
  });
}

interface AggregateFigure {
  seconds: number;
  peakMb: number;
  matches: number;
}

/** Aggregates in a process of its own, so that its peak memory is its own. */
function aggregateFigure(dir: string): AggregateFigure {
  const child = spawnSync(
    process.execPath,
    ["--import", "tsx", join(REPO_ROOT, "bench/pipeline/aggregate-once.ts"), dir, String(THREADS)],
    { cwd: REPO_ROOT, encoding: "utf8", maxBuffer: 1 << 24 },
  );
  if (child.status !== 0) throw new Error(`aggregation failed: ${child.stderr}`);
  return JSON.parse(child.stdout.trim().split("\n").pop()!) as AggregateFigure;
}

const rows: [string, string, string][] = [];
const { perCore, kb } = await normaliseFigure();
rows.push([
  `normalised matches with timelines (${kb.toFixed(0)} KB of JSON each) per second per core`,
  perCore.toFixed(0),
  "≥ 200",
]);
for (const size of SIZES) {
  const dir = mkdtempSync(join(tmpdir(), "dravine-bench-"));
  try {
    const started = Date.now();
    await generate(dir, size);
    process.stderr.write(
      `${size} matches generated in ${((Date.now() - started) / 1000).toFixed(0)} s\n`,
    );
    const figure = aggregateFigure(dir);
    if (figure.matches !== size) throw new Error(`aggregated ${figure.matches} of ${size} matches`);
    const goal = size >= 1_000_000 ? ["< 120 s", "< 4096 MB"] : ["", ""];
    rows.push([
      `aggregation of ${size.toLocaleString("en")} matches, time (${THREADS} threads)`,
      `${figure.seconds.toFixed(1)} s`,
      goal[0],
    ]);
    rows.push([
      `aggregation of ${size.toLocaleString("en")} matches, peak memory`,
      `${figure.peakMb.toFixed(0)} MB`,
      goal[1],
    ]);
  } finally {
    if (process.argv.includes("--keep")) process.stderr.write(`tables kept in ${dir}\n`);
    else rmSync(dir, { recursive: true, force: true });
  }
}
const width = Math.max(...rows.map((r) => r[0].length));
console.log(`${"figure".padEnd(width)} | measured  | goal`);
console.log(`${"-".repeat(width)} | --------- | ---------`);
for (const [name, value, goal] of rows)
  console.log(`${name.padEnd(width)} | ${value.padEnd(9)} | ${goal}`);
