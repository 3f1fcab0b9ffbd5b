import {
  BuildsFileSchema,
  ChampionsFileSchema,
  ItemsFileSchema,
  RuleSetSchema,
  type AdvisorData,
  type RuleSet,
} from "./schemas";
import { builtInRules } from "./rules";

/**
 * Checks the parsed payload documents and combines them into an `AdvisorData` with every default
 * filled in. Throws on the first violation (a `ZodError`), checking items, champions, the rule
 * table and then the statistics when given.
 */
export function loadAdvisorData(
  champions: unknown,
  items: unknown,
  builds?: unknown,
  rules: unknown = builtInRules,
): AdvisorData {
  const itemTable = ItemsFileSchema.parse(items);
  const championSet = ChampionsFileSchema.parse(champions);
  const ruleSet: RuleSet = RuleSetSchema.parse(rules);
  const data: AdvisorData = {
    version: championSet.version,
    champions: championSet.champions,
    items: itemTable.items,
    aliases: itemTable.aliases,
    rules: ruleSet,
  };
  if (builds !== undefined) data.builds = BuildsFileSchema.parse(builds);
  return data;
}
