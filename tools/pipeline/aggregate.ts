// Counts the normalised Parquet rows of one patch and region in SQL (DuckDB) and ranks the counts
// into builds.json with the same rules as the in-memory aggregator. The SQL is plain enough to run
// unchanged on a cluster engine over the same files (see README.md).
import { DuckDBInstance, type DuckDBConnection } from "@duckdb/node-api";
import type { BuildPath, BuildsFile, Role } from "../../web/data/schemas.ts";
import {
  buildsFile,
  LIMITS,
  newCore,
  newRole,
  type AggregateOptions,
  type CoreAcc,
  type RoleAcc,
} from "../dataset/aggregate.ts";
import { Normaliser } from "./normalise.ts";
import { tableGlob } from "./store.ts";

export interface SqlAggregateOptions extends AggregateOptions {
  /** The folder of the normalised tables (store.ts). */
  dir: string;
  /** DuckDB's memory limit, as "4GB"; DuckDB's default when not given. */
  memoryLimit?: string;
  threads?: number;
}

type Row = Record<string, unknown> & { champion: string; role: Role };

const key = (list: string) => `array_to_string(${list}, ',')`;

/** Item ids by the damage path their archetype counts for (as the build path reads them). */
function itemPaths(o: SqlAggregateOptions): string {
  const rows: string[] = [];
  for (const item of Object.values(o.items)) {
    const a = item.archetype;
    const path =
      a === "abilityPower"
        ? "magic"
        : a === "marksman" || a === "bruiser" || a === "lethality" || a === "attackDamage"
          ? "physical"
          : null;
    if (path) rows.push(`(${item.id}, '${path}')`);
  }
  return rows.length ? `VALUES ${rows.join(", ")}` : `SELECT 0 AS id, 'none' AS path WHERE false`;
}

/**
 * The participants and matches of the partition, as views `p` and `m`, and the cores worth
 * counting further: a role's list keeps its most played cores, and in a role built both ways the
 * two most played of each path, so no other core can reach builds.json.
 */
function views(o: SqlAggregateOptions): string[] {
  const where = `patch = ${text(o.patch)} AND region = ${text(o.region)}`;
  const read = (table: "participants" | "matches") =>
    `read_parquet(${text(tableGlob(o.dir, table))}, hive_partitioning = true, hive_types_autocast = false)`;
  return [
    `CREATE VIEW m AS SELECT * FROM ${read("matches")} WHERE ${where}`,
    `CREATE VIEW p AS SELECT * FROM ${read("participants")} WHERE ${where}`,
    // A game counts for a page and spells only with both set.
    `CREATE VIEW setup AS SELECT * FROM p
       WHERE perks IS NOT NULL AND shards IS NOT NULL AND spells[1] <> 0 AND spells[2] <> 0`,
    `CREATE VIEW cores AS SELECT *, ${key("list_sort(completed[1:3])")} AS core
       FROM p WHERE len(completed) >= 3`,
    `CREATE TABLE item_path AS SELECT * FROM (${itemPaths(o)}) t(id, path)`,
    `CREATE TABLE core_counts AS
       SELECT champion, role, core, any_value(list_sort(completed[1:3])) AS ids,
         ${count} AS games, ${wins} AS wins, ${onPath("physical")} AS physical,
         ${onPath("magic")} AS magic, (count(*) FILTER (WHERE order_known))::INTEGER AS order_known
       FROM cores GROUP BY ALL`,
    `CREATE TABLE kept AS
       WITH own AS (
         SELECT champion, role, core,
           count(*) FILTER (WHERE i.path = 'physical') AS physical,
           count(*) FILTER (WHERE i.path = 'magic') AS magic
         FROM (SELECT champion, role, core, unnest(ids) AS id FROM core_counts) JOIN item_path i USING (id)
         GROUP BY ALL),
       tagged AS (
         SELECT c.*, CASE
             WHEN own.physical > own.magic THEN 'physical' WHEN own.magic > own.physical THEN 'magic'
             WHEN c.physical > c.magic THEN 'physical' WHEN c.magic > c.physical THEN 'magic'
           END AS core_path
         FROM core_counts c LEFT JOIN own USING (champion, role, core)),
       ranked AS (
         SELECT *, row_number() OVER (PARTITION BY champion, role ORDER BY games DESC, core) AS overall,
           row_number() OVER (PARTITION BY champion, role, core_path ORDER BY games DESC, core) AS on_path
         FROM tagged)
       SELECT * EXCLUDE (overall, on_path) FROM ranked
       WHERE overall <= ${LIMITS.builds}
          OR (core_path IS NOT NULL AND on_path <= ${Math.floor(LIMITS.builds / 2)})`,
    `CREATE VIEW kept_cores AS SELECT cores.* FROM cores JOIN kept USING (champion, role, core)`,
  ];
}

const text = (s: string) => `'${s.replaceAll("'", "''")}'`;
const count = "count(*)::INTEGER";
const wins = "(count(*) FILTER (WHERE win))::INTEGER";
const onPath = (path: BuildPath) => `(count(*) FILTER (WHERE path = '${path}'))::INTEGER`;

/** Each query and how its rows land in the counts. */
const QUERIES: {
  sql: string;
  fold: (acc: RoleAcc, r: Row, core: (c: string) => CoreAcc) => void;
}[] = [
  {
    sql: `SELECT champion, role, ${count} AS games, ${wins} AS wins,
              ${onPath("physical")} AS physical, ${onPath("magic")} AS magic,
              (count(*) FILTER (WHERE len(completed) >= 3))::INTEGER AS core_games,
              (count(*) FILTER (WHERE len(completed) >= 3 AND win))::INTEGER AS core_wins,
              (count(*) FILTER (WHERE skills IS NOT NULL))::INTEGER AS skill_games,
              (count(*) FILTER (WHERE len(start_items) > 0))::INTEGER AS start_games,
              (count(*) FILTER (WHERE pet IS NOT NULL))::INTEGER AS pet_games
            FROM p GROUP BY ALL`,
    fold: (acc, r) => {
      acc.games = r.games as number;
      acc.wins = r.wins as number;
      acc.physical = r.physical as number;
      acc.magic = r.magic as number;
      acc.coreGames = r.core_games as number;
      acc.coreWins = r.core_wins as number;
      acc.skillGames = r.skill_games as number;
      acc.startGames = r.start_games as number;
      acc.petGames = r.pet_games as number;
    },
  },
  {
    sql: `SELECT champion, role, id, ${count} AS games, ${wins} AS wins
            FROM (SELECT champion, role, win, unnest(included) AS id FROM p) GROUP BY ALL`,
    fold: (acc, r) => acc.items.set(r.id as number, [r.games as number, r.wins as number]),
  },
  {
    sql: `SELECT champion, role, core, games, wins, physical, magic, order_known FROM kept`,
    fold: (_acc, r, core) => {
      const c = core(r.core as string);
      c.games = r.games as number;
      c.wins = r.wins as number;
      c.physical = r.physical as number;
      c.magic = r.magic as number;
      c.orderKnown = r.order_known as number;
    },
  },
  {
    sql: `SELECT champion, role, core, id, ${count} AS games, ${wins} AS wins
            FROM (SELECT champion, role, core, win,
                    unnest(list_slice(completed, 4, len(completed))) AS id FROM kept_cores)
            GROUP BY ALL`,
    fold: (_acc, r, core) =>
      core(r.core as string).next.set(r.id as number, [r.games as number, r.wins as number]),
  },
  {
    sql: `SELECT champion, role, core, boots AS id, ${count} AS games, ${wins} AS wins
            FROM kept_cores WHERE boots IS NOT NULL GROUP BY ALL`,
    fold: (_acc, r, core) =>
      core(r.core as string).boots.set(r.id as number, [r.games as number, r.wins as number]),
  },
  {
    sql: `SELECT champion, role, core, ${key("completed[1:3]")} AS ord, ${count} AS games
            FROM kept_cores WHERE order_known GROUP BY ALL`,
    fold: (_acc, r, core) => core(r.core as string).orders.set(r.ord as string, r.games as number),
  },
  {
    // The 4th, 5th and 6th completed items, where the purchase order is known.
    sql: `SELECT champion, role, core, k::INTEGER AS k, completed[3 + k] AS id, ${count} AS games, ${wins} AS wins
            FROM (SELECT champion, role, core, win, completed,
                    unnest(range(1, least(len(completed) - 3, 3) + 1)) AS k
                  FROM kept_cores WHERE order_known AND len(completed) > 3)
            GROUP BY ALL`,
    fold: (_acc, r, core) => {
      const slots = core(r.core as string).slots;
      const k = (r.k as number) - 1;
      for (let i = slots.length; i <= k; i++) slots.push({ games: 0, wins: 0, items: new Map() });
      slots[k].games += r.games as number;
      slots[k].wins += r.wins as number;
      slots[k].items.set(r.id as number, [r.games as number, r.wins as number]);
    },
  },
  {
    sql: `SELECT champion, role, ${key("[primary_style, perks[1], sub_style]")} AS grp,
              ${key("perks")} || '|' || ${key("shards")} AS page, ${count} AS games,
              ${onPath("physical")} AS ad, ${onPath("magic")} AS ap
            FROM setup GROUP BY ALL`,
    fold: (acc, r) => {
      const grp = r.grp as string;
      let page = acc.runes.get(grp);
      if (!page) acc.runes.set(grp, (page = { games: 0, ad: 0, ap: 0, pages: new Map() }));
      page.games += r.games as number;
      page.ad += r.ad as number;
      page.ap += r.ap as number;
      page.pages.set(r.page as string, r.games as number);
      acc.setupGames += r.games as number;
    },
  },
  {
    sql: `SELECT champion, role, ${key("list_sort(spells)")} AS pair, ${count} AS games
            FROM setup GROUP BY ALL`,
    fold: (acc, r) => acc.spells.set(r.pair as string, r.games as number),
  },
  {
    sql: `SELECT champion, role, ${key("skill_priority")} AS prio, ${key("skills")} AS ord,
              ${count} AS games, ${onPath("physical")} AS ad, ${onPath("magic")} AS ap
            FROM p WHERE skills IS NOT NULL GROUP BY ALL`,
    fold: (acc, r) => {
      const prio = r.prio as string;
      let s = acc.skills.get(prio);
      if (!s) acc.skills.set(prio, (s = { games: 0, ad: 0, ap: 0, orders: new Map() }));
      s.games += r.games as number;
      s.ad += r.ad as number;
      s.ap += r.ap as number;
      s.orders.set(r.ord as string, r.games as number);
    },
  },
  {
    sql: `SELECT champion, role, ${key("start_items")} AS items, ${count} AS games
            FROM p WHERE len(start_items) > 0 GROUP BY ALL`,
    fold: (acc, r) => acc.starts.set(r.items as string, r.games as number),
  },
  {
    sql: `SELECT champion, role, pet AS id, ${count} AS games
            FROM p WHERE pet IS NOT NULL GROUP BY ALL`,
    fold: (acc, r) => acc.pets.set(r.id as number, r.games as number),
  },
  {
    sql: `SELECT champion, role, rule, ${count} AS games
            FROM (SELECT champion, role, unnest(enemy_rules) AS rule FROM p) GROUP BY ALL`,
    fold: (acc, r) => {
      const a = acc.against.get(r.rule as string);
      if (a) a.games = r.games as number;
      else acc.against.set(r.rule as string, { games: r.games as number, items: new Map() });
    },
  },
  {
    // One row per rule with its items as two lists: far fewer rows to hand over than one per item.
    sql: `SELECT champion, role, rule, list(id) AS ids, list(games) AS games FROM (
            SELECT champion, role, rule, id, ${count} AS games
            FROM (SELECT champion, role, rule, unnest(included) AS id
                  FROM (SELECT champion, role, included, unnest(enemy_rules) AS rule FROM p))
            GROUP BY ALL)
          GROUP BY ALL`,
    fold: (acc, r) => {
      let a = acc.against.get(r.rule as string);
      if (!a) acc.against.set(r.rule as string, (a = { games: 0, items: new Map() }));
      const ids = r.ids as number[];
      const games = r.games as number[];
      for (let i = 0; i < ids.length; i++) a.items.set(ids[i], games[i]);
    },
  },
  {
    sql: `SELECT champion, role, opponent, ${count} AS games, ${wins} AS wins
            FROM p WHERE opponent IS NOT NULL GROUP BY ALL`,
    fold: (acc, r) => acc.lanes.set(r.opponent as string, [r.games as number, r.wins as number]),
  },
];

export async function withDatabase<T>(
  o: { memoryLimit?: string; threads?: number },
  use: (c: DuckDBConnection) => Promise<T>,
): Promise<T> {
  const config: Record<string, string> = {};
  if (o.memoryLimit) config.memory_limit = o.memoryLimit;
  if (o.threads) config.threads = String(o.threads);
  const instance = await DuckDBInstance.create(":memory:", config);
  const connection = await instance.connect();
  try {
    return await use(connection);
  } finally {
    connection.closeSync();
    instance.closeSync();
  }
}

/** The statistics of the partition's normalised rows. */
export async function aggregateTables(o: SqlAggregateOptions): Promise<BuildsFile> {
  return withDatabase(o, async (c) => {
    for (const sql of views(o)) await c.run(sql);
    const matches = (
      await c.runAndReadAll(`SELECT ${count} AS n FROM m WHERE skipped IS NULL`)
    ).getRowObjectsJS()[0].n as number;
    const counts = new Map<string, Map<Role, RoleAcc>>();
    const accOf = (r: Row): RoleAcc => {
      let champ = counts.get(r.champion);
      if (!champ) counts.set(r.champion, (champ = new Map()));
      let acc = champ.get(r.role);
      if (!acc) champ.set(r.role, (acc = newRole()));
      return acc;
    };
    for (const q of QUERIES) {
      const reader = await c.runAndReadAll(q.sql);
      for (const r of reader.getRowObjectsJS() as Row[]) {
        const acc = accOf(r);
        q.fold(acc, r, (core) => {
          let c = acc.cores.get(core);
          if (!c) acc.cores.set(core, (c = newCore()));
          return c;
        });
      }
    }
    const normaliser = new Normaliser(o);
    return buildsFile(o, matches, counts, (ids) => normaliser.pathOf(ids));
  });
}
