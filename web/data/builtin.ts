import { readChampions, readItems, readStatistics } from "./builtinFiles";
import { builtInRules } from "./rules";
import type { AdvisorData, BuildsFile, ChampionStats, ChampionsFile, ItemsFile } from "./schemas";

let cached: AdvisorData | undefined;
let loading: Promise<AdvisorData> | undefined;

/**
 * Fetches and reads the data set carried with the page, once; the page starts after it. The
 * files are generated with every member present, so neither checks nor defaults are applied.
 */
export function loadBuiltInData(): Promise<AdvisorData> {
  loading ??= Promise.all([readChampions(), readItems(), readStatistics()]).then(
    ([championsText, itemsText, statisticsText]) => {
      const champions = JSON.parse(championsText) as ChampionsFile;
      const items = JSON.parse(itemsText) as ItemsFile;
      const statistics = JSON.parse(statisticsText) as {
        head: Omit<BuildsFile, "champions">;
        champions: Record<string, string>;
      };
      cached = {
        version: champions.version,
        champions: champions.champions,
        items: items.items,
        aliases: items.aliases,
        rules: builtInRules,
        builds: { ...statistics.head, champions: parsedOnRead(statistics.champions) },
      };
      return cached;
    },
  );
  return loading;
}

/**
 * The champions' statistics as an ordinary record whose entries are parsed the first time they
 * are read, then kept: enumerating it (`Object.entries`, `toEqual`) reads every one.
 */
export function parsedOnRead(texts: Readonly<Record<string, string>>): BuildsFile["champions"] {
  const champions: BuildsFile["champions"] = {};
  for (const key of Object.keys(texts)) {
    Object.defineProperty(champions, key, {
      enumerable: true,
      configurable: true,
      get() {
        const stats = JSON.parse(texts[key]) as ChampionStats;
        Object.defineProperty(champions, key, { value: stats, enumerable: true });
        return stats;
      },
    });
  }
  return champions;
}

/** The data set carried with the page, once `loadBuiltInData` has read it. */
export function builtInData(): AdvisorData {
  if (!cached) throw new Error("the built-in data set is read before it was loaded");
  return cached;
}
