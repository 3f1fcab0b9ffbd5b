import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { builtInData, loadBuiltInData } from "../../web/data/builtin.ts";
import type { NameSet } from "../../web/i18n/names.ts";
import { nameLookup } from "../../web/i18n/names.ts";
import committedEnglish from "../../web/i18n/names/en.json";
import { championIndex } from "../../web/shell/championIndex.ts";
import { championList, searchChampions } from "../../web/views/champions/model.ts";
import { builtInChampionKeys } from "../names/fetch.ts";
import { bringInAssets, COMMITTED_NAMES, type AssetsOptions } from "./assets.ts";
import { isPlaceholder, type Picture } from "./pictures.ts";
import { solidPng } from "./testing/png.ts";

const hasMagick = spawnSync("convert", ["-version"]).status === 0;

// A Data Dragon of our own on loopback: the built-in version's data files in a few locales (the
// champions of our data set under names made up here), a few pictures, a cut-off PNG, a German
// file that lacks a champion, a Chinese one of an older version, and requests that never end.
const VERSION = "16.13.1";
const V = `/cdn/${VERSION}`;
const CHAMPIONS = [...builtInChampionKeys()].map(([id, key]) => ({ id, key }));

function dataFiles(locale: string, opts: { version?: string; omit?: string } = {}) {
  const ko = locale === "ko_KR";
  const champion = {
    version: opts.version ?? VERSION,
    data: Object.fromEntries(
      CHAMPIONS.filter((c) => c.key !== opts.omit).map((c) => [
        c.key,
        {
          id: c.key,
          key: String(c.id),
          name: c.key === "Ahri" && ko ? "아리" : `${c.key} ${locale}`,
          title: "",
          image: { full: `${c.key}.png` },
        },
      ]),
    ),
  };
  const item = {
    data: {
      "3031": { name: ko ? "무한의 대검" : `Edge ${locale}` },
      "3006": { name: `Greaves ${locale}` },
    },
  };
  const summoner = {
    data: {
      SummonerFlash: { key: "4", name: `Flash ${locale}`, image: { full: "SummonerFlash.png" } },
    },
  };
  const runesReforged = [
    {
      id: 8000,
      name: `Precision ${locale}`,
      icon: "perk-images/Styles/7201_Precision.png",
      slots: [{ runes: [{ id: 8005, name: `Press ${locale}`, icon: "perk-images/PTA.png" }] }],
    },
  ];
  return { champion, item, summoner, runesReforged };
}

const AHRI = solidPng(120, 120, 0xaa3366ff);
const ICON = solidPng(64, 64);
const CUT_OFF = ICON.subarray(0, ICON.length - 30);
const routes = new Map<string, Buffer>();
function serveData(locale: string, files: ReturnType<typeof dataFiles>) {
  for (const [name, doc] of Object.entries(files))
    routes.set(`${V}/data/${locale}/${name}.json`, Buffer.from(JSON.stringify(doc)));
}
serveData("en_US", dataFiles("en_US"));
serveData("ko_KR", dataFiles("ko_KR"));
serveData("pt_BR", dataFiles("pt_BR"));
serveData("de_DE", dataFiles("de_DE", { omit: "Ahri" }));
serveData("zh_CN", dataFiles("zh_CN", { version: "16.12.1" }));
routes.set(`${V}/img/champion/Ahri.png`, AHRI);
routes.set(`${V}/img/item/3006.png`, ICON);
routes.set(`${V}/img/item/3031.png`, CUT_OFF);
routes.set(`${V}/img/spell/SummonerFlash.png`, ICON);
routes.set("/cdn/img/perk-images/Styles/7201_Precision.png", solidPng(32, 32));
routes.set("/cdn/img/perk-images/PTA.png", ICON);

let server: Server;
let base: string;
const asked: string[] = [];
/** Requests the server takes and never answers. */
const stalls = new Set<string>();

beforeAll(async () => {
  server = createServer((req, res) => {
    const url = req.url ?? "";
    asked.push(url);
    if (stalls.has(url)) return;
    const body = routes.get(url);
    if (!body) res.writeHead(404).end();
    else res.writeHead(200, { "content-length": body.length }).end(body);
  });
  await new Promise<void>((ok) => server.listen(0, "127.0.0.1", ok));
  await loadBuiltInData();
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}/cdn`;
});

afterEach(() => {
  stalls.clear();
  asked.length = 0;
});

afterAll(() => {
  server.closeAllConnections();
  return new Promise<void>((ok) => server.close(() => ok()));
});

/** A fresh cache, public folder and names folder, with our placeholders for four pictures. */
function setup(): AssetsOptions {
  const root = mkdtempSync(join(tmpdir(), "dravine-assets-"));
  const publicDir = join(root, "public");
  const at = (p: string) => join(publicDir, "ddragon", VERSION, p);
  const placeholders = (): Picture[] =>
    ["champion/Ahri.png", "champion/Aatrox.png", "item/3031.png", "item/3006.png"].map((p) => ({
      path: at(p),
      ops: ["-size", "64x64", "xc:#6d28d9"],
      placeholder: true,
    }));
  return {
    base,
    version: VERSION,
    cacheRoot: join(root, "cache"),
    publicDir,
    namesOut: join(root, "fetched"),
    committedNames: COMMITTED_NAMES,
    champions: CHAMPIONS,
    placeholders,
    probeMs: 300,
    timeoutMs: 2000,
  };
}

const picture = (opts: AssetsOptions, p: string) => join(opts.publicDir, "ddragon", VERSION, p);
const fetchedSet = (opts: AssetsOptions, code: string) =>
  JSON.parse(readFileSync(join(opts.namesOut, `${code}.json`), "utf8")) as NameSet;

describe.skipIf(!hasMagick)("bringInAssets", () => {
  it("fetches once into the cache, refuses what is broken or incomplete, and later builds ask nothing", async () => {
    const opts = setup();
    const first = await bringInAssets(opts);

    expect(first.via).toBe("network");
    expect(readFileSync(picture(opts, "champion/Ahri.png"))).toEqual(AHRI);
    expect(readFileSync(picture(opts, "item/3006.png"))).toEqual(ICON);
    // Not on the service, and sent cut off: our placeholders stay.
    expect(isPlaceholder(picture(opts, "champion/Aatrox.png"))).toBe(true);
    expect(isPlaceholder(picture(opts, "item/3031.png"))).toBe(true);
    expect(first.refused).toEqual([
      "item/3031.png: cut off before its end",
      "names de: no name for Ahri",
    ]);
    expect(first.failed).toEqual([]);
    // The Chinese file says 16.12.1: older than the built-in version, the committed set stays.
    expect(first.fetchedNames).toEqual(["en", "pt", "ko"]);
    expect(first.line).toMatch(
      /^game assets 16\.13\.1: fetched from Data Dragon into the cache; pictures: 5 real, 2 placeholders; names: 3 fetched, zh committed, 16 in English$/,
    );

    // A fetched set over a committed one keeps what only the committed one names.
    const english = fetchedSet(opts, "en");
    expect(english.items["3031"]).toBe("Edge en_US");
    expect(english.items["3072"]).toBe(committedEnglish.items["3072"]);

    // The champions browser finds Ahri by her Korean name.
    const names = nameLookup(fetchedSet(opts, "ko"), builtInData());
    const list = championList(
      championIndex(builtInData(), names).byKey.values(),
      builtInData(),
      "ko",
    );
    expect(searchChampions(list, "아리").map((c) => c.key)).toEqual(["Ahri"]);
    expect(names.item(3031)).toBe("무한의 대검");

    asked.length = 0;
    const second = await bringInAssets(opts);
    expect(asked).toEqual([]);
    expect(second.via).toBe("cache");
    expect(second.fetchedNames).toEqual(["en", "pt", "ko"]);
    expect(second.line).toContain(
      "from the cache, nothing asked; pictures: 5 real, 2 placeholders",
    );

    // A new checkout on a machine without a network: the cache fills it.
    rmSync(opts.publicDir, { recursive: true });
    rmSync(opts.namesOut, { recursive: true });
    const offline = await bringInAssets({ ...opts, base: "http://127.0.0.1:9/cdn" });
    expect(offline.via).toBe("cache");
    expect(readFileSync(picture(opts, "champion/Ahri.png"))).toEqual(AHRI);
    expect(fetchedSet(opts, "ko").champions.Ahri.name).toBe("아리");
  });

  it("gives up on a probe that gets no answer and builds with the committed names and placeholders", async () => {
    const opts = setup();
    stalls.add(`${V}/data/en_US/summoner.json`);
    // A name set left from an earlier build that the cache no longer backs is taken away.
    mkdirSync(opts.namesOut, { recursive: true });
    writeFileSync(join(opts.namesOut, "ko.json"), "{}");

    const report = await bringInAssets(opts);

    expect(report.via).toBe("offline");
    expect(report.line).toBe(
      "game assets 16.13.1: Data Dragon not reached (no answer within 0.3 s): the cache and our " +
        "placeholders; pictures: 0 real, 4 placeholders; names: en, pt, zh committed, 17 in English",
    );
    expect(isPlaceholder(picture(opts, "champion/Ahri.png"))).toBe(true);
    expect(existsSync(join(opts.namesOut, "ko.json"))).toBe(false);
    expect(existsSync(join(opts.cacheRoot, VERSION, "state.json"))).toBe(false);
  });

  it("leaves what stalls for the next build, which asks for nothing else", async () => {
    const opts = setup();
    stalls.add(`${V}/img/item/3006.png`);
    // The second language stalls: the languages after it are not waited for one by one.
    for (const file of ["champion", "item", "runesReforged", "summoner"])
      stalls.add(`${V}/data/tr_TR/${file}.json`);
    const first = await bringInAssets(opts);
    expect(first.failed).toEqual([
      expect.stringMatching(/^item\/3006\.png: /),
      expect.stringMatching(/^names tr: /),
      ...["de", "fr", "es", "it", "pl", "ro", "hu", "cs", "el", "ru", "pt", "ar", "ja", "ko"]
        .concat(["th", "vi", "id", "zh"])
        .map((code) => `names ${code}: not asked`),
    ]);
    expect(first.fetchedNames).toEqual(["en"]);
    expect(isPlaceholder(picture(opts, "item/3006.png"))).toBe(true);
    expect(readFileSync(picture(opts, "champion/Ahri.png"))).toEqual(AHRI);

    stalls.clear();
    asked.length = 0;
    const second = await bringInAssets(opts);
    expect(second.failed).toEqual([]);
    expect(readFileSync(picture(opts, "item/3006.png"))).toEqual(ICON);
    const pictures = asked.filter((url) => url.includes("/img/"));
    expect(pictures).toEqual([`${V}/img/item/3006.png`]);
    expect(second.fetchedNames).toEqual(["en", "pt", "ko"]);
    expect(asked.filter((url) => url.includes("/en_US/champion.json"))).toHaveLength(1);

    asked.length = 0;
    await bringInAssets(opts);
    expect(asked).toEqual([]);
  });
});
