import { builtInRules } from "./rules";
import type { AdvisorData, BuildsFile, ChampionsFile, ItemsFile } from "./schemas";

let cached: AdvisorData | undefined;
let loading: Promise<AdvisorData> | undefined;

/**
 * Fetches and reads the data set carried with the page, once; the page starts after it. The
 * files are generated with every member present, so neither checks nor defaults are applied.
 */
export function loadBuiltInData(): Promise<AdvisorData> {
  loading ??= import("./builtinFiles").then((files) => {
    const champions = JSON.parse(files.championsText) as ChampionsFile;
    const items = JSON.parse(files.itemsText) as ItemsFile;
    cached = {
      version: champions.version,
      champions: champions.champions,
      items: items.items,
      aliases: items.aliases,
      rules: builtInRules,
      builds: JSON.parse(files.buildsText) as BuildsFile,
    };
    return cached;
  });
  return loading;
}

/** The data set carried with the page, once `loadBuiltInData` has read it. */
export function builtInData(): AdvisorData {
  if (!cached) throw new Error("the built-in data set is read before it was loaded");
  return cached;
}
