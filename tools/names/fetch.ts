// Reads one locale's official Data Dragon files where a network exists and turns them into a
// name set; tools/dataset/assets.ts runs it for every language of the build and keeps what
// passes the checks here in its cache.
import { mkdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { ChampionsFile } from "../../web/data/schemas.ts";
import type { NameSet } from "../../web/i18n/names.ts";
import type { DataFiles } from "../dataset/fetch-pictures.ts";
import { REPO_ROOT } from "../dataset/source.ts";
import { fromDataDragon, serializeNameSet, type ChampionKeys, type DdFiles } from "./sets.ts";

export interface FetchNameSetOptions {
  /** Data Dragon's CDN root, such as https://ddragon.leagueoflegends.com/cdn. */
  base: string;
  version: string;
  /** The game's locale, such as "de_DE". */
  locale: string;
  keys: ChampionKeys;
  timeoutMs?: number;
}

async function getJson(url: string, timeoutMs: number): Promise<unknown> {
  const res = await fetch(url, { signal: AbortSignal.timeout(timeoutMs) });
  if (!res.ok) throw new Error(`${url}: HTTP ${res.status}`);
  try {
    return await res.json();
  } catch {
    throw new Error(`${url}: not JSON`);
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

// A proxy's page or a renamed file must fail loudly rather than write an empty set.
function checkShape(url: string, doc: unknown, member: "data" | null): void {
  const ok = member === null ? Array.isArray(doc) : isObject(doc) && isObject(doc[member]);
  if (!ok) throw new Error(`${url}: not a Data Dragon file`);
}

/** One locale's champion, item, rune and summoner spell files, each checked for its shape. */
export async function fetchDataFiles(
  base: string,
  version: string,
  locale: string,
  timeoutMs = 15_000,
): Promise<DataFiles> {
  const dir = `${base}/${version}/data/${locale}`;
  const files = ["champion", "item", "runesReforged", "summoner"] as const;
  const [champion, item, runesReforged, summoner] = await Promise.all(
    files.map(async (file) => {
      const url = `${dir}/${file}.json`;
      const doc = await getJson(url, timeoutMs);
      checkShape(url, doc, file === "runesReforged" ? null : "data");
      return doc;
    }),
  );
  return { champion, item, runesReforged, summoner };
}

export async function fetchNameSet(opts: FetchNameSetOptions): Promise<NameSet> {
  const files = await fetchDataFiles(opts.base, opts.version, opts.locale, opts.timeoutMs);
  const set = fromDataDragon(files as unknown as DdFiles, opts.locale, opts.keys);
  if (Object.keys(set.champions).length === 0)
    throw new Error(`${opts.base}/${opts.version}/data/${opts.locale}: no champion names`);
  return set;
}

/** Our champion keys by numeric id, from the committed built-in profiles. */
export function builtInChampionKeys(): ChampionKeys {
  const file = JSON.parse(
    readFileSync(join(REPO_ROOT, "web/data/builtin/champions.json"), "utf8"),
  ) as ChampionsFile;
  return new Map(Object.values(file.champions).map((c) => [c.id, c.key]));
}

/**
 * Null for a set the page can use, else why not: it must be a name set of the locale that names
 * every champion of our data set (a set that lacks one would show it in English among the
 * language's own names, and hide it from a search in that language).
 */
export function nameSetProblem(
  set: unknown,
  locale: string,
  championKeys: Iterable<string>,
): string | null {
  if (!isObject(set) || typeof set.version !== "string" || set.locale !== locale)
    return `not a name set of ${locale}`;
  for (const part of ["champions", "items", "runes", "spells"]) {
    if (!isObject(set[part])) return `no ${part}`;
  }
  const champions = set.champions as Record<string, unknown>;
  const unnamed = [...championKeys].filter((key) => {
    const entry = Object.hasOwn(champions, key) ? champions[key] : undefined;
    return !isObject(entry) || typeof entry.name !== "string" || entry.name.trim() === "";
  });
  if (unnamed.length > 0)
    return `no name for ${unnamed.slice(0, 3).join(", ")}${unnamed.length > 3 ? ` and ${unnamed.length - 3} more` : ""}`;
  return null;
}

/** Writes the set beside the target and renames it, so an interrupted run never leaves half. */
export function writeNameSet(out: string, code: string, set: NameSet): string {
  mkdirSync(out, { recursive: true });
  const path = join(out, `${code}.json`);
  writeFileSync(`${path}.part`, serializeNameSet(set));
  renameSync(`${path}.part`, path);
  return path;
}
