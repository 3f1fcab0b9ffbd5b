// The files come in as text: letting the type checker infer a type for megabytes of JSON costs
// seconds and hundreds of megabytes on every check, and JSON.parse reads them faster than a literal.
import buildsText from "./builtin/builds.json?raw";
import championsText from "./builtin/champions.json?raw";
import itemsText from "./builtin/items.json?raw";
import { builtInRules } from "./rules";
import type { AdvisorData, BuildsFile, ChampionsFile, ItemsFile } from "./schemas";

let cached: AdvisorData | undefined;

/**
 * The data set carried with the page. It is used as it stands: the files are generated with every
 * member present, so neither checks nor defaults are applied.
 */
export function builtInData(): AdvisorData {
  if (!cached) {
    const champions = JSON.parse(championsText) as ChampionsFile;
    const items = JSON.parse(itemsText) as ItemsFile;
    cached = {
      version: champions.version,
      champions: champions.champions,
      items: items.items,
      aliases: items.aliases,
      rules: builtInRules,
      builds: JSON.parse(buildsText) as BuildsFile,
    };
  }
  return cached;
}
