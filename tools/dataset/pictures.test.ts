import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { ItemsFile } from "../../web/data/schemas.ts";
import {
  ddragonPictures,
  draw,
  emblemPictures,
  initials,
  isPlaceholder,
  type Picture,
} from "./pictures.ts";
import { DEFAULT_SOURCE, loadSource, REPO_ROOT } from "./source.ts";

const hasMagick = spawnSync("convert", ["-version"]).status === 0;

describe("initials", () => {
  it.each([
    ["Ahri", "Ah"],
    ["Miss Fortune", "MF"],
    ["Nunu & Willump", "NW"],
    ["Dr. Mundo", "DM"],
    ["Kai'Sa", "KS"],
    ["K'Sante", "KS"],
    ["Renata Glasc", "RG"],
  ])("%s → %s", (name, want) => expect(initials(name)).toBe(want));
});

describe.skipIf(!hasMagick)("draw", () => {
  const tile = (dir: string, name: string, placeholder = true): Picture => ({
    path: join(dir, name),
    ops: ["-size", "16x16", "xc:#6d28d9"],
    placeholder,
  });

  it("draws what is missing, never replaces a real picture and redraws its own only when forced", () => {
    const dir = mkdtempSync(join(tmpdir(), "dravine-draw-"));
    const real = Buffer.from("89504e470d0a1a0a0000000d49484452", "hex");
    writeFileSync(join(dir, "real.png"), real);
    const list = [tile(dir, "a.png"), tile(dir, "real.png"), tile(dir, "sub/b.png")];

    expect(draw(list)).toEqual({ drawn: 2, kept: 1 });
    expect(isPlaceholder(join(dir, "a.png"))).toBe(true);
    expect(isPlaceholder(join(dir, "real.png"))).toBe(false);
    const first = readFileSync(join(dir, "sub/b.png"));

    expect(draw(list)).toEqual({ drawn: 0, kept: 3 });
    expect(draw(list, true)).toEqual({ drawn: 2, kept: 1 });
    expect(readFileSync(join(dir, "real.png"))).toEqual(real);
    // Same operations, same bytes: nothing time-dependent is written.
    expect(readFileSync(join(dir, "sub/b.png"))).toEqual(first);

    // A placeholder of an earlier design is drawn again without asking; a real picture is not.
    const redesigned = list.map((p) => ({ ...p, ops: ["-size", "16x16", "xc:#b45309"] }));
    expect(draw(redesigned)).toEqual({ drawn: 2, kept: 1 });
    expect(readFileSync(join(dir, "sub/b.png"))).not.toEqual(first);
    expect(readFileSync(join(dir, "real.png"))).toEqual(real);
  });

  it("writes the emblems without the placeholder mark", () => {
    const dir = mkdtempSync(join(tmpdir(), "dravine-draw-"));
    const emblems = emblemPictures(dir);
    draw(emblems.filter((p) => p.path.endsWith("gold.webp") || p.path.endsWith("emblem.png")));
    expect(readFileSync(join(dir, "ranks/gold.webp")).toString("latin1", 8, 12)).toBe("WEBP");
    expect(isPlaceholder(join(dir, "brand/emblem.png"))).toBe(false);
  });
});

describe.skipIf(!existsSync(DEFAULT_SOURCE))("placeholder catalogue", () => {
  it("covers every champion, item, rune tree and spell the built-in data and the views can name", () => {
    const paths = new Set(ddragonPictures(loadSource(), "/pub").map((p) => p.path));
    const at = (kind: string, name: string | number) =>
      join("/pub/ddragon/16.13.1", kind, `${name}.png`);
    const items = JSON.parse(
      readFileSync(join(REPO_ROOT, "web/data/builtin/items.json"), "utf8"),
    ) as ItemsFile;
    const champions = JSON.parse(
      readFileSync(join(REPO_ROOT, "web/data/builtin/champions.json"), "utf8"),
    ) as { champions: object };
    for (const key of Object.keys(champions.champions))
      expect(paths.has(at("champion", key)), key).toBe(true);
    for (const id of [...Object.keys(items.items), ...Object.keys(items.aliases)])
      expect(paths.has(at("item", id)), id).toBe(true);
    for (const id of [8000, 8100, 8200, 8300, 8400, 8005, 5008])
      expect(paths.has(at("rune", id)), String(id)).toBe(true);
    for (const id of [1, 3, 4, 6, 7, 11, 12, 14, 21])
      expect(paths.has(at("spell", id)), String(id)).toBe(true);
  });
});
