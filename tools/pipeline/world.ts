// Simulated matches of the built-in patch with the tables that read them, for the pipeline's tests,
// its bench and a demonstration against the stand-in API.
import { BUILTIN_PATCH } from "../../web/data/version.ts";
import { builtInInputs } from "../dataset/build.ts";
import type { MatchRecord } from "../dataset/match.ts";
import { Simulator } from "../dataset/simulate.ts";
import { DEFAULT_SOURCE, loadSource } from "../dataset/source.ts";
import { buildStyles } from "../dataset/styles.ts";

export function simulatedTables(source = DEFAULT_SOURCE) {
  const data = loadSource(source);
  const { champions, items, rules, options } = builtInInputs(data);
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
