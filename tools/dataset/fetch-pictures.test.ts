import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  writeFileSync,
} from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { fetchPictures, pictureJobs, type DataFiles } from "./fetch-pictures.ts";
import { solidPng } from "./testing/png.ts";

// A stand-in for the Data Dragon service's pictures on loopback.
const V = "/cdn/16.13.1";
const FILES: DataFiles = {
  champion: {
    data: {
      Fiddlesticks: { id: "Fiddlesticks", key: "9", image: { full: "Fiddlesticks.png" } },
      Ahri: { id: "Ahri", key: "103", image: { full: "Ahri.png" } },
    },
  },
  item: { data: { "3006": {}, "3031": {}, "3089": {}, "3157": {} } },
  summoner: { data: { SummonerFlash: { key: "4", image: { full: "SummonerFlash.png" } } } },
  runesReforged: [
    {
      id: 8000,
      icon: "perk-images/Styles/7201_Precision.png",
      slots: [{ runes: [{ id: 8005, icon: "perk-images/Styles/Precision/PressTheAttack.png" }] }],
    },
  ],
};
const FIDDLE = solidPng(120, 120, 0x123456ff);
const ICON = solidPng(64, 64);
const ROUTES: Record<string, Buffer> = {
  [`${V}/img/champion/Fiddlesticks.png`]: FIDDLE,
  [`${V}/img/item/3006.png`]: ICON,
  // A proxy's error page with status 200 is refused, never kept.
  [`${V}/img/item/3031.png`]: Buffer.from("<html>blocked</html>"),
  [`${V}/img/item/3157.png`]: ICON,
  [`${V}/img/spell/SummonerFlash.png`]: ICON,
  ["/cdn/img/perk-images/Styles/7201_Precision.png"]: solidPng(32, 32),
  ["/cdn/img/perk-images/Styles/Precision/PressTheAttack.png"]: ICON,
};

let server: Server;
let base: string;
const asked: string[] = [];

beforeAll(async () => {
  server = createServer((req, res) => {
    const url = req.url ?? "";
    asked.push(url);
    if (url === `${V}/img/item/3089.png`) {
      res.writeHead(500).end();
      return;
    }
    const body = ROUTES[url];
    if (!body) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "content-length": body.length }).end(body);
  });
  await new Promise<void>((ok) => server.listen(0, "127.0.0.1", ok));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}/cdn`;
});

afterAll(() => new Promise<void>((ok) => server.close(() => ok())));

const champions = [
  { key: "FiddleSticks", id: 9 },
  { key: "Ahri", id: 103 },
];

describe("fetchPictures", () => {
  it("stores sound pictures under our names and tells missing, refused and failed apart", async () => {
    const dir = mkdtempSync(join(tmpdir(), "dravine-pictures-"));
    // Already in the cache: not asked again.
    mkdirSync(join(dir, "item"));
    writeFileSync(join(dir, "item/3157.png"), ICON);
    asked.length = 0;

    const report = await fetchPictures({ base, version: "16.13.1", dir, files: FILES, champions });

    expect(readFileSync(join(dir, "champion/FiddleSticks.png"))).toEqual(FIDDLE);
    for (const p of ["item/3006.png", "spell/4.png", "rune/8005.png"])
      expect(readFileSync(join(dir, p)), p).toEqual(ICON);
    expect(existsSync(join(dir, "rune/8000.png"))).toBe(true);
    expect(existsSync(join(dir, "item/3031.png"))).toBe(false);
    expect(report).toEqual({
      fetched: 5,
      missing: ["champion/Ahri.png"],
      refused: ["item/3031.png: not a PNG"],
      failed: ["item/3089.png: HTTP 500"],
    });
    expect(asked).not.toContain(`${V}/img/item/3157.png`);
    expect(readdirSync(join(dir, "item")).some((f) => f.endsWith(".part"))).toBe(false);
  });

  it("asks nothing it was told to skip, and stops asking once the service keeps failing", async () => {
    const dir = mkdtempSync(join(tmpdir(), "dravine-pictures-"));
    asked.length = 0;
    const skip = new Set(["champion/Ahri.png", "item/3031.png"]);
    const report = await fetchPictures({
      base,
      version: "16.13.1",
      dir,
      files: FILES,
      champions,
      skip,
      concurrency: 1,
      maxFailures: 1,
    });
    expect(asked.some((url) => url.endsWith("/Ahri.png") || url.endsWith("/3031.png"))).toBe(false);
    // 3089 fails; every picture after it in the list is left for a later build.
    expect(report.failed[0]).toBe("item/3089.png: HTTP 500");
    expect(report.failed.slice(1).every((f) => f.endsWith(": not asked"))).toBe(true);
    expect(report.failed.length).toBeGreaterThan(1);
  });

  it("takes only plain ids for file names and plain paths for addresses from the service's lists", () => {
    const hostile: DataFiles = {
      champion: { data: { Ahri: { key: "103", image: { full: "../../Ahri.png" } } } },
      item: { data: { "3006": {}, "../3006": {} } },
      summoner: { data: { S: { key: "../4", image: { full: "S.png" } } } },
      runesReforged: [
        { id: "../../x", icon: "a.png", slots: [] },
        { id: 8000, icon: "perk-images/a.png", slots: [{ runes: [{ id: 8005, icon: "/etc/x" }] }] },
      ],
    };
    expect(pictureJobs("http://dd/cdn", "16.13.1", hostile, champions).map((j) => j.path)).toEqual([
      "item/3006.png",
      "rune/8000.png",
    ]);
  });
});
