import buildsJson from "./builtin/builds.json";
import championsJson from "./builtin/champions.json";
import itemsJson from "./builtin/items.json";
import { builtInRules } from "./rules";
import type { AdvisorData, BuildsFile, ChampionsFile, ItemsFile } from "./schemas";

let cached: AdvisorData | undefined;

/**
 * The data set carried with the page. It is used as it stands: the files are generated with every
 * member present, so neither checks nor defaults are applied.
 */
export function builtInData(): AdvisorData {
  if (!cached) {
    const champions = championsJson as unknown as ChampionsFile;
    const items = itemsJson as unknown as ItemsFile;
    cached = {
      version: champions.version,
      champions: champions.champions,
      items: items.items,
      aliases: items.aliases,
      rules: builtInRules,
      builds: buildsJson as unknown as BuildsFile,
    };
  }
  return cached;
}
