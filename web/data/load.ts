import type * as z from "zod";
import {
  BuildsFileSchema,
  ChampionsFileSchema,
  ItemsFileSchema,
  RuleSetSchema,
  type AdvisorData,
} from "./schemas";
import { builtInRules } from "./rules";

/** Parses with a schema; a violation throws an `Error` naming the first issue and where it is. */
export function parseWith<T extends z.ZodType>(schema: T, value: unknown): z.output<T> {
  const result = schema.safeParse(value);
  if (result.success) return result.data;
  const issue = result.error.issues[0];
  const where = issue.path.map(String).join(".");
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
