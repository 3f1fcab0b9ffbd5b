// The normalised rows as Parquet files, one pair per batch, in a Hive layout any engine reads:
//   <dir>/participants/patch=16.13/region=EUW/<batch>.parquet
//   <dir>/matches/patch=16.13/region=EUW/<batch>.parquet
// The matches file is written last and is the batch's commit: a participants file without one is
// the trace of a crash and is removed before the next batch.
import { DuckDBInstance } from "@duckdb/node-api";
import {
  appendFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  renameSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { MatchRow, Normalised, PlayerRow } from "./normalise.ts";

export const PARTICIPANT_COLUMNS = `
  match_id VARCHAR NOT NULL, participant_id INTEGER NOT NULL, champion VARCHAR NOT NULL,
  role VARCHAR NOT NULL, win BOOLEAN NOT NULL, final_items INTEGER[] NOT NULL,
  completed INTEGER[] NOT NULL, order_known BOOLEAN NOT NULL, boots INTEGER,
  included INTEGER[] NOT NULL, start_items INTEGER[] NOT NULL, pet INTEGER, skills INTEGER[],
  skill_priority INTEGER[], path VARCHAR, primary_style INTEGER, sub_style INTEGER,
  perks INTEGER[], shards INTEGER[], spells INTEGER[] NOT NULL, opponent VARCHAR,
  enemy_rules VARCHAR[] NOT NULL`;

export const MATCH_COLUMNS = `
  match_id VARCHAR NOT NULL, game_version VARCHAR NOT NULL, queue INTEGER NOT NULL,
  map INTEGER NOT NULL, duration INTEGER NOT NULL, skipped VARCHAR`;

export interface Partition {
  patch: string;
  region: string;
}

export function partitionDir(dir: string, table: "participants" | "matches", p: Partition): string {
  return join(dir, table, `patch=${p.patch}`, `region=${p.region}`);
}

/** A glob over every file of a table, for read_parquet. */
export function tableGlob(dir: string, table: "participants" | "matches"): string {
  return join(dir, table, "*", "*", "*.parquet");
}

const sqlText = (s: string) => `'${s.replaceAll("'", "''")}'`;

/** Names of batches and partitions are ours; anything else would end up inside SQL or a path. */
function checkName(what: string, value: string): void {
  if (!/^[A-Za-z0-9._-]+$/.test(value))
    throw new Error(`${what} ${JSON.stringify(value)}: bad name`);
}

/** A table's columns as read_json's `columns` argument: {name: 'TYPE', …}. */
function jsonColumns(ddl: string): string {
  const columns = ddl
    .split(",")
    .map((c) => c.trim().split(/\s+/))
    .map(([name, type]) => `${name}: ${sqlText(type)}`);
  return `{${columns.join(", ")}}`;
}

function playerRecord(r: PlayerRow): Record<string, unknown> {
  return {
    match_id: r.matchId,
    participant_id: r.participantId,
    champion: r.champion,
    role: r.role,
    win: r.win,
    final_items: r.finalItems,
    completed: r.completed,
    order_known: r.orderKnown,
    boots: r.boots,
    included: r.included,
    start_items: r.start,
    pet: r.pet,
    skills: r.skills,
    skill_priority: r.skillPriority,
    path: r.path,
    primary_style: r.primaryStyle,
    sub_style: r.subStyle,
    perks: r.perks,
    shards: r.shards,
    spells: r.spells,
    opponent: r.opponent,
    enemy_rules: r.enemyRules,
  };
}

function matchRecord(m: MatchRow): Record<string, unknown> {
  return {
    match_id: m.matchId,
    game_version: m.gameVersion,
    queue: m.queue,
    map: m.map,
    duration: Math.round(m.duration),
    skipped: m.skipped,
  };
}

const STAGE_LINES = 20_000;

/** One table's rows staged as JSON lines: DuckDB reads them far faster than rows appended one by one. */
class Stage {
  private lines: string[] = [];
  readonly path: string;

  constructor(
    folder: string,
    readonly table: "participants" | "matches",
    private readonly ddl: string,
  ) {
    this.path = join(folder, `${table}.jsonl`);
    writeFileSync(this.path, "");
  }

  add(row: Record<string, unknown>): void {
    this.lines.push(JSON.stringify(row));
    if (this.lines.length >= STAGE_LINES) this.flush();
  }

  flush(): void {
    if (this.lines.length) appendFileSync(this.path, this.lines.join("\n") + "\n");
    this.lines = [];
  }

  read(): string {
    return `read_json(${sqlText(this.path)}, format = 'newline_delimited', columns = ${jsonColumns(this.ddl)})`;
  }
}

/** Collects normalised matches and writes them as one batch. */
export class BatchWriter {
  private readonly folder = mkdtempSync(join(tmpdir(), "dravine-batch-"));
  private readonly players = new Stage(this.folder, "participants", PARTICIPANT_COLUMNS);
  private readonly matches = new Stage(this.folder, "matches", MATCH_COLUMNS);

  add(n: Normalised): void {
    this.matches.add(matchRecord(n.match));
    for (const p of n.players) this.players.add(playerRecord(p));
  }

  /** Writes the batch into the partition under `dir` (participants first, matches as the commit). */
  async write(dir: string, partition: Partition, batch: string): Promise<void> {
    checkName("patch", partition.patch);
    checkName("region", partition.region);
    checkName("batch", batch);
    try {
      const instance = await DuckDBInstance.create(":memory:");
      const connection = await instance.connect();
      try {
        for (const stage of [this.players, this.matches]) {
          stage.flush();
          const folder = partitionDir(dir, stage.table, partition);
          mkdirSync(folder, { recursive: true });
          const final = join(folder, `${batch}.parquet`);
          const temporary = join(folder, `.${batch}.parquet.tmp`);
          await connection.run(
            `COPY (SELECT * FROM ${stage.read()} ORDER BY match_id) TO ${sqlText(temporary)} (FORMAT parquet, COMPRESSION zstd)`,
          );
          renameSync(temporary, final);
        }
      } finally {
        connection.closeSync();
        instance.closeSync();
      }
    } finally {
      this.discard();
    }
  }

  discard(): void {
    rmSync(this.folder, { recursive: true, force: true });
  }
}

/** Removes what a crashed batch left: temporary files and participants without their matches. */
export function removeUncommitted(dir: string, partition: Partition): void {
  const players = partitionDir(dir, "participants", partition);
  const matches = partitionDir(dir, "matches", partition);
  for (const folder of [players, matches]) {
    if (!existsSync(folder)) continue;
    for (const name of readdirSync(folder))
      if (name.endsWith(".tmp")) rmSync(join(folder, name), { force: true });
  }
  if (!existsSync(players)) return;
  for (const name of readdirSync(players)) {
    if (name.endsWith(".parquet") && !existsSync(join(matches, name)))
      rmSync(join(players, name), { force: true });
  }
}
