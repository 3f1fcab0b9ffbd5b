import * as zod from "zod";
import {
  BuildsFileSchema,
  ChampionStatsSchema,
  ChampionsFileSchema,
  ItemsFileSchema,
  RuleSetSchema,
  type AdvisorData,
  type BuildsFile,
} from "./schemas";
import { builtInRules } from "./rules";

/**
 * Parses with a schema; a violation throws an `Error` naming the first issue and where it is
 * (below `at`, the place of the value in its document).
 */
export function parseWith<T extends zod.ZodType>(
  schema: T,
  value: unknown,
  at: readonly string[] = [],
): zod.output<T> {
  const result = schema.safeParse(value);
  if (result.success) return result.data;
  const issue = result.error.issues[0];
  const where = [...at, ...issue.path.map(String)].join(".");
  throw new Error(where ? `${where}: ${issue.message}` : issue.message, { cause: result.error });
}

/**
 * Checks the parsed payload documents and combines them into an `AdvisorData` with every default
 * filled in. Throws on the first violation, checking items, champions, the rule table and then
 * the statistics when given.
 */
export function loadAdvisorData(
  champions: unknown,
  items: unknown,
  builds?: unknown,
  rules: unknown = builtInRules,
): AdvisorData {
  const itemTable = parseWith(ItemsFileSchema, items);
  const championSet = parseWith(ChampionsFileSchema, champions);
  const ruleSet = parseWith(RuleSetSchema, rules);
  const data: AdvisorData = {
    version: championSet.version,
    champions: championSet.champions,
    items: itemTable.items,
    aliases: itemTable.aliases,
    rules: ruleSet,
  };
  if (builds !== undefined) data.builds = parseWith(BuildsFileSchema, builds);
  return data;
}

/** Hands the thread back to the page for a moment. */
export type Pause = () => Promise<void>;

const pauseForPage: Pause = () => new Promise((resolve) => setTimeout(resolve, 0));

// The statistics' members but the champions, checked in one go; the champions one by one.
const StatisticsHeadSchema = BuildsFileSchema.extend({
  champions: zod.record(zod.string(), zod.unknown()),
});

/**
 * Checks the statistics document as `BuildsFileSchema` does, champion by champion, and gives the
 * page its thread back between slices of about `sliceMs`: a pack checked while the window is in
 * use never holds it for long. Throws on the first violation, naming where it is.
 */
export async function loadStatisticsInSlices(
  builds: unknown,
  pause: Pause = pauseForPage,
  sliceMs = 8,
): Promise<BuildsFile> {
  const head = parseWith(StatisticsHeadSchema, builds);
  const champions: BuildsFile["champions"] = {};
  let sliceStart = performance.now();
  for (const [key, stats] of Object.entries(head.champions)) {
    if (performance.now() - sliceStart > sliceMs) {
      await pause();
      sliceStart = performance.now();
    }
    champions[key] = parseWith(ChampionStatsSchema, stats, ["champions", key]);
  }
  return { ...head, champions };
}
