// Regenerates the built-in data set: champions.json, items.json and builds.json. The simulated
// matches go through the statistics pipeline (normalised rows, Parquet, SQL) like real ones.
//   npx tsx tools/dataset/build.ts [--source DIR] [--out DIR] [--seed TEXT] [--matches N]
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { BuildsFile, ChampionsFile, ItemsFile } from "../../web/data/schemas.ts";
import { BUILTIN_PATCH } from "../../web/data/version.ts";
import { aggregateTables } from "../pipeline/aggregate.ts";
import { Normaliser } from "../pipeline/normalise.ts";
import { BatchWriter } from "../pipeline/store.ts";
import type { AggregateOptions } from "./aggregate.ts";
import { buildChampions, loadPlaystyle } from "./champions.ts";
import { buildItems } from "./items.ts";
import { ruleCheck } from "./rules.ts";
import { Simulator } from "./simulate.ts";
import { DEFAULT_SOURCE, loadSource, REPO_ROOT, type Source } from "./source.ts";
import { buildStyles } from "./styles.ts";

export const DEFAULT_OUT = join(REPO_ROOT, "web/data/builtin");
export const DEFAULT_SEED = `dravine/${BUILTIN_PATCH}`;
export const DEFAULT_MATCHES = 30_000;

export interface DataSet {
  champions: ChampionsFile;
  items: ItemsFile;
  builds: BuildsFile;
}

export const BUILTIN_REGION = "EUW";

/** The built-in patch's champions, items, rule check and aggregation settings, from game data. */
export function builtInInputs(source: Source) {
  const champions = buildChampions(source, loadPlaystyle());
  const items = buildItems(source).file;
  const rules = ruleCheck();
  const options: AggregateOptions = {
    patch: BUILTIN_PATCH,
    region: BUILTIN_REGION,
    minTier: "EMERALD",
    queue: 420,
    champions: champions.champions,
    items: items.items,
    aliases: items.aliases,
    ruleIds: rules.ids,
    rulesMet: rules.met,
  };
  return { champions, items, rules, options };
}

export async function buildDataSet(
  opts: { source?: string; seed?: string; matches?: number } = {},
): Promise<DataSet> {
  const source = loadSource(opts.source ?? DEFAULT_SOURCE);
  const { champions, items, rules, options } = builtInInputs(source);
  const styles = buildStyles(source, items);
  const simulator = new Simulator({
    seed: opts.seed ?? DEFAULT_SEED,
    matches: opts.matches ?? DEFAULT_MATCHES,
    patch: BUILTIN_PATCH,
    champions: champions.champions,
    items,
    source,
    rulesMet: rules.met,
    ruleCategories: rules.categories,
    styles,
  });
  // The simulator's rows go to the pipeline directly: its JSON path is proven by the crawl test.
  const normaliser = new Normaliser(options);
  const writer = new BatchWriter();
  for (const record of simulator.run()) writer.add(normaliser.normalise(record));
  const dir = mkdtempSync(join(tmpdir(), "dravine-dataset-"));
  try {
    await writer.write(dir, { patch: BUILTIN_PATCH, region: BUILTIN_REGION }, "simulated");
    const builds = await aggregateTables({ ...options, dir });
    return { champions, items, builds };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** Profiles and items stay readable in review; the statistics are written compact to stay small. */
export function serialize(set: DataSet): Record<string, string> {
  return {
    "champions.json": JSON.stringify(set.champions, null, 1) + "\n",
    "items.json": JSON.stringify(set.items, null, 1) + "\n",
    "builds.json": JSON.stringify(set.builds) + "\n",
  };
}

function arg(name: string): string | undefined {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : undefined;
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(REPO_ROOT, "tools/dataset/build.ts")) {
  const started = Date.now();
  const out = resolve(arg("--out") ?? DEFAULT_OUT);
  const matches = arg("--matches");
  const set = await buildDataSet({
    source: arg("--source"),
    seed: arg("--seed"),
    matches: matches ? Number(matches) : undefined,
  });
  mkdirSync(out, { recursive: true });
  for (const [name, text] of Object.entries(serialize(set))) {
    writeFileSync(join(out, name), text);
    process.stderr.write(`${name}: ${Buffer.byteLength(text)} bytes\n`);
  }
  process.stderr.write(
    `data set written to ${out} in ${((Date.now() - started) / 1000).toFixed(1)} s\n`,
  );
}
