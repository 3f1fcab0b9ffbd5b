// The game's own pictures and names for the built-in version, brought in by the page build:
// where Data Dragon answers a short probe, the pictures and the name sets of all twenty languages
// are fetched once into a cache outside the repository; every build then puts what the cache
// holds in place (pictures under web/public/ddragon/, name sets under web/i18n/fetched/), draws
// our placeholders for the rest and says in one line what it used.
//   npx tsx tools/dataset/assets.ts   ($DRAVINE_DDRAGON_CACHE, $DRAVINE_DDRAGON_BASE)
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  renameSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { homedir } from "node:os";
import { join, resolve } from "node:path";
import { compareVersions } from "../../web/data/pack.ts";
import { BUILTIN_VERSION } from "../../web/data/version.ts";
import { LANGUAGES } from "../../web/i18n/languages.ts";
import type { NameSet } from "../../web/i18n/names.ts";
import {
  builtInChampionKeys,
  fetchDataFiles,
  nameSetProblem,
  writeNameSet,
} from "../names/fetch.ts";
import { fromDataDragon, serializeNameSet, type DdFiles } from "../names/sets.ts";
import { DATA_DRAGON, fetchPictures, type DataFiles } from "./fetch-pictures.ts";
import { DEFAULT_PUBLIC, ddragonPictures, draw, isPlaceholder, type Picture } from "./pictures.ts";
import { pngProblem } from "./png.ts";
import { DEFAULT_SOURCE, loadSource, REPO_ROOT } from "./source.ts";

export const DEFAULT_CACHE =
  process.env.DRAVINE_DDRAGON_CACHE || join(homedir(), ".cache", "dravine", "ddragon");
export const DEFAULT_NAMES_OUT = join(REPO_ROOT, "web/i18n/fetched");
export const COMMITTED_NAMES = join(REPO_ROOT, "web/i18n/names");
const KINDS = ["champion", "item", "rune", "spell"] as const;

export interface AssetsOptions {
  /** Data Dragon's CDN root. */
  base: string;
  version: string;
  /** The cache's root: each version has a folder of its own under it. */
  cacheRoot: string;
  /** The page's public folder: pictures go to ddragon/<version>/ under it. */
  publicDir: string;
  /** Where the chosen fetched name sets go for the page build. */
  namesOut: string;
  /** The committed name sets, the offline default. */
  committedNames: string;
  /** Our champions: key and numeric id; a name set must name every one. */
  champions: readonly { key: string; id: number }[];
  /** Our placeholder drawings of the version, drawn where no real picture is in place. */
  placeholders: () => Picture[];
  /** How long the probe waits for Data Dragon before the build goes on without it. */
  probeMs?: number;
  timeoutMs?: number;
}

/** What the cache folder remembers of earlier fetches, so that a later build asks nothing. */
interface CacheState {
  version: string;
  /** Every picture and name set was answered: later builds do not ask the network. */
  settled: boolean;
  /** Pictures the service lacked or sent broken, not asked again. */
  skip: string[];
  /** Languages whose name set was refused, with why. */
  refusedNames: Record<string, string>;
}

export interface AssetsReport {
  /** How the build got its assets: "network", "cache" (nothing asked) or "offline". */
  via: "network" | "cache" | "offline";
  /** Why Data Dragon was not used, when offline. */
  offlineReason: string | null;
  /** The pictures in place for the page build: real ones, and placeholders of ours. */
  realPictures: number;
  placeholders: number;
  /** Languages whose fetched name set the page build uses. */
  fetchedNames: string[];
  /** What arrived and was refused: one entry each, such as "item/3031.png: not a PNG". */
  refused: string[];
  /** Requests that failed this time: a later build asks again. */
  failed: string[];
  /** The one line the build prints. */
  line: string;
}

function readJson(path: string): unknown {
  try {
    return JSON.parse(readFileSync(path, "utf8"));
  } catch {
    return undefined;
  }
}

function writeWhole(path: string, text: string): void {
  writeFileSync(`${path}.part`, text);
  renameSync(`${path}.part`, path);
}

function readState(dir: string, version: string): CacheState {
  const raw = readJson(join(dir, "state.json")) as Partial<CacheState> | undefined;
  return {
    version,
    settled: raw?.version === version && raw.settled === true,
    skip: Array.isArray(raw?.skip) ? raw.skip.filter((s) => typeof s === "string") : [],
    refusedNames:
      raw?.refusedNames && typeof raw.refusedNames === "object" ? { ...raw.refusedNames } : {},
  };
}

/** Whether Data Dragon answers with the version's data within `ms`; else why not. */
async function probe(base: string, version: string, ms: number): Promise<string | null> {
  const url = `${base}/${version}/data/en_US/summoner.json`;
  try {
    const res = await fetch(url, { signal: AbortSignal.timeout(ms) });
    if (!res.ok) return `HTTP ${res.status}`;
    const doc = (await res.json()) as { data?: unknown };
    return typeof doc?.data === "object" && doc.data !== null ? null : "not a Data Dragon file";
  } catch (e) {
    if (e instanceof Error && (e.name === "TimeoutError" || e.name === "AbortError"))
      return `no answer within ${ms / 1000} s`;
    // Node's fetch says only "fetch failed"; its cause names the host it could not find.
    const cause = e instanceof Error ? (e.cause as { message?: string } | undefined) : undefined;
    return cause?.message ?? message(e);
  }
}

function message(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/** Asks Data Dragon for what the cache lacks; the cache folder remembers what was answered. */
async function fill(opts: AssetsOptions, dir: string, state: CacheState, report: AssetsReport) {
  const timeoutMs = opts.timeoutMs ?? 10_000;
  const keys = new Map(opts.champions.map((c) => [c.id, c.key]));
  const ourKeys = opts.champions.map((c) => c.key);
  const english = await fetchDataFiles(opts.base, opts.version, "en_US", timeoutMs);
  const pictures = await fetchPictures({
    base: opts.base,
    version: opts.version,
    dir,
    files: english,
    champions: opts.champions,
    skip: new Set(state.skip),
    timeoutMs,
  });
  state.skip = [
    ...new Set([
      ...state.skip,
      ...pictures.missing,
      ...pictures.refused.map((r) => r.split(": ")[0]),
    ]),
  ].sort();
  report.refused.push(...pictures.refused);
  report.failed.push(...pictures.failed);

  const namesDir = join(dir, "names");
  let gone = false;
  for (const language of LANGUAGES) {
    if (existsSync(join(namesDir, `${language.code}.json`))) continue;
    if (Object.hasOwn(state.refusedNames, language.code)) continue;
    // A service that stopped answering is not waited for once per language.
    if (gone) {
      report.failed.push(`names ${language.code}: not asked`);
      continue;
    }
    let files: DataFiles;
    try {
      files =
        language.riot === "en_US"
          ? english
          : await fetchDataFiles(opts.base, opts.version, language.riot, timeoutMs);
    } catch (e) {
      // A locale the service does not have is an answer; anything else is asked again later.
      if (/HTTP 404$/.test(message(e))) {
        state.refusedNames[language.code] = "not on the service";
      } else {
        report.failed.push(`names ${language.code}: ${message(e)}`);
        gone = true;
      }
      continue;
    }
    const set = fromDataDragon(files as unknown as DdFiles, language.riot, keys);
    const problem = nameSetProblem(set, language.riot, ourKeys);
    if (problem !== null) {
      state.refusedNames[language.code] = problem;
      report.refused.push(`names ${language.code}: ${problem}`);
    } else {
      writeNameSet(namesDir, language.code, set);
    }
  }
  state.settled = report.failed.length === 0;
}

/** Puts the cache's sound pictures in place of ours. */
function installPictures(dir: string, target: string, report: AssetsReport): void {
  for (const kind of KINDS) {
    const from = join(dir, kind);
    if (!existsSync(from)) continue;
    for (const file of readdirSync(from)) {
      if (!file.endsWith(".png")) continue;
      const bytes = readFileSync(join(from, file));
      const problem = pngProblem(bytes);
      if (problem !== null) {
        report.refused.push(`${kind}/${file}: ${problem} (in the cache)`);
        continue;
      }
      const to = join(target, kind, file);
      const present = existsSync(to) ? readFileSync(to) : null;
      if (!present || !present.equals(bytes)) {
        mkdirSync(join(target, kind), { recursive: true });
        copyFileSync(join(from, file), `${to}.part`);
        renameSync(`${to}.part`, to);
      }
    }
  }
}

/** The pictures the page build embeds: how many are real and how many ours. */
function countPictures(target: string): { real: number; placeholders: number } {
  const count = { real: 0, placeholders: 0 };
  for (const kind of KINDS) {
    if (!existsSync(join(target, kind))) continue;
    for (const file of readdirSync(join(target, kind))) {
      if (!file.endsWith(".png")) continue;
      if (isPlaceholder(join(target, kind, file))) count.placeholders++;
      else count.real++;
    }
  }
  return count;
}

/**
 * A fetched set over the committed one: the fetched names win, and what only the committed set
 * names (items of other modes that Data Dragon leaves out) stays named.
 */
export function overCommitted(fetched: NameSet, committed: NameSet | null): NameSet {
  if (!committed) return fetched;
  return {
    version: fetched.version,
    locale: fetched.locale,
    champions: { ...committed.champions, ...fetched.champions },
    items: { ...committed.items, ...fetched.items },
    runes: { ...committed.runes, ...fetched.runes },
    spells: { ...committed.spells, ...fetched.spells },
  };
}

/**
 * The fetched name sets the page build uses: one that passes the checks, and, where a set is
 * committed, only when it is of the built-in version or newer. Others leave the output folder.
 */
function installNames(opts: AssetsOptions, dir: string, report: AssetsReport): void {
  const ourKeys = opts.champions.map((c) => c.key);
  mkdirSync(opts.namesOut, { recursive: true });
  const wanted = new Set<string>();
  for (const language of LANGUAGES) {
    const fetched = readJson(join(dir, "names", `${language.code}.json`));
    if (fetched === undefined) continue;
    const problem = nameSetProblem(fetched, language.riot, ourKeys);
    if (problem !== null) {
      report.refused.push(`names ${language.code}: ${problem} (in the cache)`);
      continue;
    }
    const set = fetched as NameSet;
    const committed = (readJson(join(opts.committedNames, `${language.code}.json`)) ??
      null) as NameSet | null;
    if (committed && compareVersions(set.version, opts.version) < 0) continue;
    const text = serializeNameSet(overCommitted(set, committed));
    const path = join(opts.namesOut, `${language.code}.json`);
    if (readJson(path) === undefined || readFileSync(path, "utf8") !== text) writeWhole(path, text);
    wanted.add(`${language.code}.json`);
    report.fetchedNames.push(language.code);
  }
  for (const file of readdirSync(opts.namesOut)) {
    if (!wanted.has(file)) rmSync(join(opts.namesOut, file), { force: true });
  }
}

function summary(opts: AssetsOptions, report: AssetsReport): string {
  const how =
    report.via === "network"
      ? "fetched from Data Dragon into the cache"
      : report.via === "cache"
        ? "from the cache, nothing asked"
        : `Data Dragon not reached (${report.offlineReason}): the cache and our placeholders`;
  const committed = LANGUAGES.filter(
    (l) =>
      !report.fetchedNames.includes(l.code) &&
      existsSync(join(opts.committedNames, `${l.code}.json`)),
  ).map((l) => l.code);
  const english = LANGUAGES.length - report.fetchedNames.length - committed.length;
  const names = [
    report.fetchedNames.length > 0 ? `${report.fetchedNames.length} fetched` : "",
    committed.length > 0 ? `${committed.join(", ")} committed` : "",
    english > 0 ? `${english} in English` : "",
  ].filter(Boolean);
  return (
    `game assets ${opts.version}: ${how}; pictures: ${report.realPictures} real, ` +
    `${report.placeholders} placeholders; names: ${names.join(", ")}`
  );
}

export async function bringInAssets(opts: AssetsOptions): Promise<AssetsReport> {
  const dir = join(opts.cacheRoot, opts.version);
  const report: AssetsReport = {
    via: "cache",
    offlineReason: null,
    realPictures: 0,
    placeholders: 0,
    fetchedNames: [],
    refused: [],
    failed: [],
    line: "",
  };
  const state = readState(dir, opts.version);
  if (!state.settled) {
    const unreachable = await probe(opts.base, opts.version, opts.probeMs ?? 3000);
    if (unreachable !== null) {
      report.via = "offline";
      report.offlineReason = unreachable;
    } else {
      report.via = "network";
      mkdirSync(dir, { recursive: true });
      try {
        await fill(opts, dir, state, report);
      } catch (e) {
        report.failed.push(message(e));
        state.settled = false;
      }
      writeWhole(join(dir, "state.json"), JSON.stringify(state, null, 1) + "\n");
    }
  }
  const target = join(opts.publicDir, "ddragon", opts.version);
  installPictures(dir, target, report);
  draw(opts.placeholders());
  const count = countPictures(target);
  report.realPictures = count.real;
  report.placeholders = count.placeholders;
  installNames(opts, dir, report);
  report.line = summary(opts, report);
  return report;
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(REPO_ROOT, "tools/dataset/assets.ts")) {
  const started = Date.now();
  const source = loadSource(DEFAULT_SOURCE);
  const publicDir = DEFAULT_PUBLIC;
  bringInAssets({
    base: process.env.DRAVINE_DDRAGON_BASE || DATA_DRAGON,
    version: BUILTIN_VERSION,
    cacheRoot: DEFAULT_CACHE,
    publicDir,
    namesOut: DEFAULT_NAMES_OUT,
    committedNames: COMMITTED_NAMES,
    champions: [...builtInChampionKeys()].map(([id, key]) => ({ id, key })),
    placeholders: () => ddragonPictures(source, publicDir),
  }).then(
    (r) => {
      const seconds = ((Date.now() - started) / 1000).toFixed(1);
      process.stderr.write(`${r.line} (${seconds} s)\n`);
      if (r.refused.length > 0)
        process.stderr.write(`game assets refused ${r.refused.length}: ${r.refused.join("; ")}\n`);
      if (r.failed.length > 0)
        process.stderr.write(
          `game assets: ${r.failed.length} requests failed, asked again next build: ${r.failed.slice(0, 5).join("; ")}\n`,
        );
    },
    (e: unknown) => {
      process.stderr.write(`game assets: ${message(e)}\n`);
      process.exitCode = 1;
    },
  );
}
