// Simulated matches of the built-in patch with the tables that read them, for the pipeline's tests,
// its bench and a demonstration against the stand-in API.
import { BUILTIN_PATCH } from "../../web/data/version.ts";
import type { AggregateOptions } from "../dataset/aggregate.ts";
import { BUILTIN_REGION } from "../dataset/build.ts";
import { buildChampions, loadPlaystyle } from "../dataset/champions.ts";
import { buildItems } from "../dataset/items.ts";
import type { MatchRecord } from "../dataset/match.ts";
import { ruleCheck } from "../dataset/rules.ts";
import { Simulator } from "../dataset/simulate.ts";
import { DEFAULT_SOURCE, loadSource } from "../dataset/source.ts";
import { buildStyles } from "../dataset/styles.ts";

export function simulatedTables(source = DEFAULT_SOURCE) {
  const data = loadSource(source);
  const champions = buildChampions(data, loadPlaystyle());
  const items = buildItems(data).file;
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
  const simulate = (seed: string, matches: number): MatchRecord[] => [
    ...new Simulator({
      seed,
      matches,
      patch: BUILTIN_PATCH,
      champions: champions.champions,
      items,
      source: data,
      rulesMet: rules.met,
      ruleCategories: rules.categories,
      styles: buildStyles(data, items),
    }).run(),
  ];
  return { champions, items, options, simulate };
}
