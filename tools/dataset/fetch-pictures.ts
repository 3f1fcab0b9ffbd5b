// Fetches the real pictures of a version from Riot's Data Dragon service into the folder that
// caches them (laid out as the page's /ddragon/<version>/), checking each one. assets.ts runs it
// for the build; pictures the service lacks or sends broken keep our placeholders.
import { existsSync, mkdirSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { MAX_BYTES, pngProblem } from "./png.ts";

export const DATA_DRAGON = "https://ddragon.leagueoflegends.com/cdn";

/** A version's four data files as Data Dragon serves them, parsed. */
export interface DataFiles {
  champion: unknown;
  item: unknown;
  summoner: unknown;
  runesReforged: unknown;
}

export interface FetchOptions {
  /** Data Dragon's CDN root, such as https://ddragon.leagueoflegends.com/cdn. */
  base: string;
  version: string;
  /** Where the pictures go: champion/, item/, rune/ and spell/ under it. */
  dir: string;
  /** The version's English data files, which list the pictures. */
  files: DataFiles;
  /** Our champions: key (our file name) and numeric id (how Data Dragon's list names them). */
  champions: readonly { key: string; id: number }[];
  /** Pictures not to ask for again (the service lacked or refused them before). */
  skip?: ReadonlySet<string>;
  timeoutMs?: number;
  concurrency?: number;
  /** After this many failed requests the service counts as gone and the rest are not asked. */
  maxFailures?: number;
}

export interface FetchReport {
  fetched: number;
  /** Pictures the service does not have, by their path under `dir`. */
  missing: string[];
  /** Pictures the service sent that are not sound game icons: path and why. */
  refused: string[];
  /** Requests that failed (time-outs, server errors): tried again by a later build. */
  failed: string[];
}

interface Job {
  url: string;
  /** Relative to the pictures' folder, such as "item/3031.png". */
  path: string;
}

interface DdChampion {
  key: string;
  image: { full: string };
}
interface DdSpell {
  key: string;
  image: { full: string };
}
interface DdRuneTree {
  id: number;
  icon: string;
  slots: { runes: { id: number; icon: string }[] }[];
}

// The service's lists name our files and its own addresses: only plain ids become file names,
// and only plain relative paths addresses, so a bad list can write nowhere but the cache.
const isId = (id: unknown): boolean =>
  (typeof id === "number" && Number.isInteger(id) && id > 0) ||
  (typeof id === "string" && /^\d+$/.test(id));
const isPath = (path: unknown): path is string =>
  typeof path === "string" &&
  /^[\w\-./]+$/.test(path) &&
  !path.split("/").some((part) => part === "" || part === "..");

/** The picture list, read from the service's own data files of the version. */
export function pictureJobs(
  base: string,
  version: string,
  files: DataFiles,
  ourChampions: readonly { key: string; id: number }[],
): Job[] {
  const v = `${base}/${version}`;
  const champions = (files.champion as { data: Record<string, DdChampion> }).data;
  const items = (files.item as { data: Record<string, unknown> }).data;
  const spells = (files.summoner as { data: Record<string, DdSpell> }).data;
  const runes = files.runesReforged as DdRuneTree[];
  const jobs: Job[] = [];
  const byNumber = new Map(Object.values(champions).map((c) => [Number(c.key), c]));
  for (const c of ourChampions) {
    const dd = byNumber.get(c.id);
    // Data Dragon spells some keys differently (Fiddlesticks); the numeric id is the stable link.
    if (dd && isPath(dd.image?.full))
      jobs.push({ url: `${v}/img/champion/${dd.image.full}`, path: `champion/${c.key}.png` });
  }
  for (const id of Object.keys(items)) {
    if (isId(id)) jobs.push({ url: `${v}/img/item/${id}.png`, path: `item/${id}.png` });
  }
  for (const s of Object.values(spells)) {
    if (isId(s.key) && isPath(s.image?.full))
      jobs.push({ url: `${v}/img/spell/${s.image.full}`, path: `spell/${s.key}.png` });
  }
  const rune = (r: { id: number; icon: string }) => {
    if (isId(r.id) && isPath(r.icon))
      jobs.push({ url: `${base}/img/${r.icon}`, path: `rune/${r.id}.png` });
  };
  for (const tree of runes) {
    rune(tree);
    for (const slot of tree.slots) slot.runes.forEach(rune);
  }
  return jobs;
}

async function fetchOne(
  job: Job,
  dir: string,
  timeoutMs: number,
  report: FetchReport,
): Promise<void> {
  try {
    const res = await fetch(job.url, { signal: AbortSignal.timeout(timeoutMs) });
    if (res.status === 404) {
      report.missing.push(job.path);
      return;
    }
    if (!res.ok) throw new Error(`HTTP ${res.status}`);
    if (Number(res.headers.get("content-length") ?? 0) > MAX_BYTES) {
      await res.body?.cancel();
      report.refused.push(`${job.path}: more than ${MAX_BYTES} bytes`);
      return;
    }
    const body = Buffer.from(await res.arrayBuffer());
    const problem = pngProblem(body);
    if (problem !== null) {
      report.refused.push(`${job.path}: ${problem}`);
      return;
    }
    const path = join(dir, job.path);
    mkdirSync(dirname(path), { recursive: true });
    // Written beside the target and renamed, so an interrupted run never leaves half a picture.
    writeFileSync(`${path}.part`, body);
    renameSync(`${path}.part`, path);
    report.fetched++;
  } catch (e) {
    report.failed.push(`${job.path}: ${e instanceof Error ? e.message : String(e)}`);
  }
}

/** Fetches every picture of the version that the folder does not hold yet. */
export async function fetchPictures(opts: FetchOptions): Promise<FetchReport> {
  const timeoutMs = opts.timeoutMs ?? 15_000;
  const maxFailures = opts.maxFailures ?? 12;
  const jobs = pictureJobs(opts.base, opts.version, opts.files, opts.champions).filter(
    (job) => !opts.skip?.has(job.path) && !existsSync(join(opts.dir, job.path)),
  );
  const report: FetchReport = { fetched: 0, missing: [], refused: [], failed: [] };
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const job = jobs[next++];
      if (report.failed.length >= maxFailures) report.failed.push(`${job.path}: not asked`);
      else await fetchOne(job, opts.dir, timeoutMs, report);
    }
  };
  await Promise.all(Array.from({ length: opts.concurrency ?? 6 }, worker));
  report.missing.sort();
  report.refused.sort();
  report.failed.sort();
  return report;
}
