// The stages after the crawl: raw matches → normalised Parquet → statistics (SQL) → signed pack.
import { DuckDBInstance } from "@duckdb/node-api";
import type { KeyObject } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";
import type { BuildsFile, Manifest } from "../../web/data/schemas.ts";
import type { AggregateOptions } from "../dataset/aggregate.ts";
import { serialize, type DataSet } from "../dataset/build.ts";
import type { MatchRecord } from "../dataset/match.ts";
import { buildPack } from "../pack/build.ts";
import { signPack } from "../pack/sign.ts";
import { aggregateTables } from "./aggregate.ts";
import { Normaliser, type SkipReason } from "./normalise.ts";
import { BatchWriter, partitionDir, removeUncommitted, type Partition } from "./store.ts";

export interface NormaliseReport {
  /** Matches normalised by this run, and of those the ones left out, by reason. */
  added: number;
  skipped: Partial<Record<SkipReason, number>>;
  /** Matches in the partition after the run, and of those the ones that count. */
  total: number;
  counted: number;
}

function rawFiles(crawlDir: string): string[] {
  const root = join(crawlDir, "raw");
  if (!existsSync(root)) return [];
  const out: string[] = [];
  for (const shard of readdirSync(root).sort())
    for (const name of readdirSync(join(root, shard)).sort())
      if (name.endsWith(".json.gz")) out.push(join(root, shard, name));
  return out;
}

async function query<T>(sql: string): Promise<T[]> {
  const instance = await DuckDBInstance.create(":memory:");
  const c = await instance.connect();
  try {
    return (await c.runAndReadAll(sql)).getRowObjectsJS() as T[];
  } finally {
    c.closeSync();
    instance.closeSync();
  }
}

const sqlText = (s: string) => `'${s.replaceAll("'", "''")}'`;

/** What the partition's committed batches hold. */
async function partitionMatches(
  tablesDir: string,
  p: Partition,
): Promise<{ ids: Set<string>; total: number; counted: number }> {
  const folder = partitionDir(tablesDir, "matches", p);
  if (!existsSync(folder) || !readdirSync(folder).some((n) => n.endsWith(".parquet")))
    return { ids: new Set(), total: 0, counted: 0 };
  const rows = await query<{ match_id: string; skipped: string | null }>(
    `SELECT match_id, skipped FROM read_parquet(${sqlText(join(folder, "*.parquet"))})`,
  );
  return {
    ids: new Set(rows.map((r) => r.match_id)),
    total: rows.length,
    counted: rows.filter((r) => r.skipped === null).length,
  };
}

/**
 * Normalises the crawl's raw matches that no committed batch holds yet, in batches of `batchSize`.
 * A match is in exactly one batch, so running it again (after a crash too) adds nothing twice.
 */
export async function normaliseCrawl(o: {
  crawlDir: string;
  tablesDir: string;
  partition: Partition;
  options: AggregateOptions;
  batchSize?: number;
  log?: (line: string) => void;
}): Promise<NormaliseReport> {
  removeUncommitted(o.tablesDir, o.partition);
  const done = (await partitionMatches(o.tablesDir, o.partition)).ids;
  const normaliser = new Normaliser(o.options);
  const batchSize = o.batchSize ?? 50_000;
  const report: NormaliseReport = { added: 0, skipped: {}, total: 0, counted: 0 };
  let writer: BatchWriter | null = null;
  let inBatch = 0;
  let batches = 0;
  const stamp = Date.now().toString(36);
  const commit = async () => {
    if (!writer) return;
    await writer.write(
      o.tablesDir,
      o.partition,
      `batch-${stamp}-${String(batches++).padStart(4, "0")}`,
    );
    o.log?.(`normalised ${report.added} matches`);
    writer = null;
    inBatch = 0;
  };
  try {
    for (const file of rawFiles(o.crawlDir)) {
      const id = file.slice(file.lastIndexOf("/") + 1, -".json.gz".length);
      if (done.has(id)) continue;
      const record = JSON.parse(gunzipSync(readFileSync(file)).toString("utf8")) as MatchRecord;
      if (record.match?.metadata?.matchId !== id) throw new Error(`${file}: not the match ${id}`);
      const normalised = normaliser.normalise(record);
      writer ??= new BatchWriter();
      writer.add(normalised);
      report.added++;
      const reason = normalised.match.skipped;
      if (reason) report.skipped[reason] = (report.skipped[reason] ?? 0) + 1;
      if (++inBatch >= batchSize) await commit();
    }
    await commit();
  } finally {
    (writer as BatchWriter | null)?.discard();
  }
  const after = await partitionMatches(o.tablesDir, o.partition);
  report.total = after.total;
  report.counted = after.counted;
  return report;
}

export async function aggregatePartition(
  tablesDir: string,
  options: AggregateOptions,
  limits: { memoryLimit?: string; threads?: number } = {},
): Promise<BuildsFile> {
  return aggregateTables({ ...options, ...limits, dir: tablesDir });
}

/**
 * Writes the pack folder (the three files, manifest.json, manifest.sig) and checks it the way the
 * app will. An old folder's files are replaced; anything else in it is left alone.
 */
export function writePack(
  folder: string,
  set: DataSet,
  secret: KeyObject,
  builtAt?: string,
): { manifest: Manifest; publicHex: string } {
  mkdirSync(folder, { recursive: true });
  rmSync(join(folder, "manifest.sig"), { force: true });
  for (const [name, text] of Object.entries(serialize(set)))
    writeFileSync(join(folder, name), text);
  buildPack(folder, { builtAt });
  return signPack(folder, secret);
}
