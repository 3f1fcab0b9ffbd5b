// The statistics pipeline: crawl Riot's API, normalise, aggregate, sign. See README.md beside this file.
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { BUILTIN_PATCH } from "../../web/data/version.ts";
import type { AggregateOptions } from "../dataset/aggregate.ts";
import { buildChampions, loadPlaystyle } from "../dataset/champions.ts";
import { buildItems } from "../dataset/items.ts";
import { ruleCheck } from "../dataset/rules.ts";
import { DEFAULT_SOURCE, loadSource, REPO_ROOT } from "../dataset/source.ts";
import { secretKeyFromPem } from "../pack/keys.ts";
import { crawl, TIERS } from "./crawl.ts";
import { aggregatePartition, normaliseCrawl, writePack } from "./pipeline.ts";
import { REGIONS, RiotClient } from "./riot.ts";

const USAGE = `usage: npx tsx tools/pipeline/main.ts <command> [options]
  crawl       fetch ranked solo/duo matches of the patch into <data>/crawl/<region>
  normalise   turn the crawled matches into Parquet tables in <data>/tables
  pack        aggregate the tables and write the signed pack folder --out
  run         crawl, normalise and pack in one go
options:
  --data DIR            the pipeline's working folder (required)
  --region NAME         ${Object.keys(REGIONS).join(", ")} (default EUW)
  --patch X.Y           the patch (default ${BUILTIN_PATCH})
  --source DIR          the patch's game data (default: the data beside the repository)
crawl:
  --matches N           stop at N matches of the patch (default 100000)
  --tiers A,B           seed tiers (default EMERALD,DIAMOND,MASTER,GRANDMASTER,CHALLENGER)
  --pages N             League-Exp pages per tier and division at most
  --start-time S        Match-V5 startTime, epoch seconds (the patch's first day)
  --end-time S          Match-V5 endTime, epoch seconds
  --key-file FILE       the API key, when RIOT_API_KEY is not set
  --parallel N          match calls in flight (default 4)
  --timeout-ms N        abandon a call after this long (default 10000)
  --backoff-ms N        first wait after a failed call, doubled each time (default 1000)
  --platform-base URL   instead of https://<platform>.api.riotgames.com
  --regional-base URL   instead of https://<regional>.api.riotgames.com
  --ca PEM              an extra trusted root for those (a stand-in server)
pack:
  --out DIR             the pack folder to write (required)
  --secret-key FILE     the maker's Ed25519 secret key, PEM (required)
  --built-at TEXT       the pack's identity (default: now)
  --memory-limit SIZE   DuckDB's memory limit, as 4GB`;

class UsageError extends Error {}

const FLAGS = [
  "data",
  "region",
  "patch",
  "source",
  "matches",
  "tiers",
  "pages",
  "start-time",
  "end-time",
  "key-file",
  "parallel",
  "timeout-ms",
  "backoff-ms",
  "platform-base",
  "regional-base",
  "ca",
  "out",
  "secret-key",
  "built-at",
  "memory-limit",
];

function parse(args: string[]): Record<string, string> {
  const named: Record<string, string> = {};
  for (let i = 0; i < args.length; i++) {
    const name = args[i].startsWith("--") ? args[i].slice(2) : "";
    if (!FLAGS.includes(name) || i + 1 >= args.length)
      throw new UsageError(`unknown or incomplete option ${args[i]}`);
    named[name] = args[++i];
  }
  return named;
}

function number(
  named: Record<string, string>,
  name: string,
  fallback?: number,
): number | undefined {
  const text = named[name];
  if (text === undefined) return fallback;
  const n = Number(text);
  if (!Number.isFinite(n) || n < 0) throw new UsageError(`--${name}: not a number: ${text}`);
  return n;
}

/** The key from the environment or a file; it goes nowhere but the request header. */
function apiKey(named: Record<string, string>): string {
  const key = (
    process.env.RIOT_API_KEY || (named["key-file"] ? readFileSync(named["key-file"], "utf8") : "")
  ).trim();
  if (!key) throw new UsageError("no API key: set RIOT_API_KEY or name a file with --key-file");
  if (/\s/.test(key)) throw new Error("the API key holds white space; check the key file");
  return key;
}

function tables(named: Record<string, string>, region: string, patch: string, tiers: string[]) {
  const source = loadSource(resolve(named.source ?? DEFAULT_SOURCE));
  const champions = buildChampions(source, loadPlaystyle());
  const items = buildItems(source).file;
  const rules = ruleCheck();
  const lowest = TIERS.find((t) => tiers.includes(t)) ?? "EMERALD";
  const options: AggregateOptions = {
    patch,
    region,
    minTier: lowest,
    queue: 420,
    champions: champions.champions,
    items: items.items,
    aliases: items.aliases,
    ruleIds: rules.ids,
    rulesMet: rules.met,
  };
  return { champions, items, options };
}

async function main(argv: string[]): Promise<void> {
  const [command, ...rest] = argv;
  if (!["crawl", "normalise", "pack", "run"].includes(command ?? ""))
    throw new UsageError(command ? `unknown command ${command}` : "no command");
  const named = parse(rest);
  if (!named.data) throw new UsageError("--data is required");
  const data = resolve(named.data);
  const region = (named.region ?? "EUW").toUpperCase();
  const routing = REGIONS[region];
  if (!routing) throw new UsageError(`unknown region ${region}`);
  const patch = named.patch ?? BUILTIN_PATCH;
  if (!/^\d+\.\d+$/.test(patch)) throw new UsageError(`--patch: ${patch} is not X.Y`);
  const tiers = (named.tiers ?? "EMERALD,DIAMOND,MASTER,GRANDMASTER,CHALLENGER")
    .split(",")
    .map((t) => t.trim().toUpperCase());
  const crawlDir = join(data, "crawl", region);
  const tablesDir = join(data, "tables");
  const log = (line: string) => process.stderr.write(`pipeline: ${line}\n`);
  const started = Date.now();

  if (command === "crawl" || command === "run") {
    const client = new RiotClient({
      key: apiKey(named),
      platformBase: named["platform-base"] ?? `https://${routing.platform}.api.riotgames.com`,
      regionalBase: named["regional-base"] ?? `https://${routing.regional}.api.riotgames.com`,
      ca: named.ca ? readFileSync(named.ca) : undefined,
      timeoutMs: number(named, "timeout-ms"),
      backoffMs: number(named, "backoff-ms"),
    });
    const report = await crawl({
      dir: crawlDir,
      client,
      patch,
      queue: 420,
      tiers,
      matches: number(named, "matches", 100_000)!,
      pagesPerDivision: number(named, "pages"),
      startTime: number(named, "start-time"),
      endTime: number(named, "end-time"),
      parallel: number(named, "parallel"),
      log,
    });
    log(
      `crawl: ${report.ofPatch} matches of ${patch} (${report.stored} stored, ${report.missing} gone, ` +
        `${report.failed} left for the next run) from ${report.players} players; ` +
        `${client.stats.calls} calls, ${client.stats.retries} retried, ${client.stats.limited} answered 429`,
    );
  }
  if (command === "crawl") return;

  const { champions, items, options } = tables(named, region, patch, tiers);
  if (command === "normalise" || command === "run") {
    const report = await normaliseCrawl({
      crawlDir,
      tablesDir,
      partition: { patch, region },
      options,
      log,
    });
    const skipped = Object.entries(report.skipped)
      .map(([why, n]) => `${n} ${why}`)
      .join(", ");
    log(
      `normalise: ${report.added} new matches${skipped ? ` (left out: ${skipped})` : ""}; ` +
        `${report.counted} of ${report.total} in ${patch}/${region} count`,
    );
  }
  if (command === "normalise") return;

  if (!named.out) throw new UsageError("--out is required");
  if (!named["secret-key"]) throw new UsageError("--secret-key is required");
  const secret = secretKeyFromPem(readFileSync(named["secret-key"], "utf8"));
  const builds = await aggregatePartition(tablesDir, options, {
    memoryLimit: named["memory-limit"],
  });
  if (builds.matches === 0) throw new Error(`no match of ${patch} in ${region} to aggregate`);
  const out = resolve(named.out);
  const { manifest, publicHex } = writePack(
    out,
    { champions, items, builds },
    secret,
    named["built-at"],
  );
  log(
    `pack: ${out} holds patch ${manifest.patch}, ${manifest.matches} matches, builtAt ` +
      `${manifest.builtAt}, signed by ${publicHex}` +
      (publicHex === readFileSync(join(REPO_ROOT, "config/pack-public-key.hex"), "utf8").trim()
        ? " (the app's key)"
        : " (not the app's key: the app will refuse this pack)"),
  );
  log(`done in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

main(process.argv.slice(2)).catch((error: unknown) => {
  if (error instanceof UsageError) {
    console.error(`${error.message}\n${USAGE}`);
    process.exit(2);
  }
  console.error(`pipeline: ${error instanceof Error ? error.message : String(error)}`);
  process.exit(1);
});
