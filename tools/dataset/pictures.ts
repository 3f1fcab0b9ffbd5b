// Draws our own pictures with ImageMagick: placeholders for every champion, item, rune and summoner
// spell of the built-in version (unless a real picture is already there), the ten rank emblems and
// the brand emblem and wordmark.
//   npx tsx tools/dataset/pictures.ts [--source DIR] [--public DIR] [--force] [--only ddragon|emblems]
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import type { ItemRecord } from "../../web/data/schemas.ts";
import { BUILTIN_VERSION } from "../../web/data/version.ts";
import type { NameSet } from "../../web/i18n/names.ts";
import { buildItems } from "./items.ts";
import { assignShortForms, type Named } from "./short-forms.ts";
import { DEFAULT_SOURCE, loadSource, REPO_ROOT, type Source } from "./source.ts";

export const DEFAULT_PUBLIC = join(REPO_ROOT, "web/public");
/** Written into every placeholder so that a later run can tell it from a real picture. */
export const PLACEHOLDER_MARK = "dravine placeholder";

const FONT_DIR = "/usr/share/fonts/truetype/dejavu";
const BOLD = `${FONT_DIR}/DejaVuSans-Bold.ttf`;
const REGULAR = `${FONT_DIR}/DejaVuSans.ttf`;

/** One picture: where it goes and the ImageMagick operations that leave it as the current image. */
export interface Picture {
  path: string;
  ops: string[];
  placeholder: boolean;
}

// ---------------------------------------------------------------- catalogue

export const CLASS_COLOURS: Record<string, string> = {
  fighter: "#c2410c",
  mage: "#6d28d9",
  assassin: "#be123c",
  marksman: "#b45309",
  tank: "#0f766e",
  support: "#0369a1",
};

const ARCHETYPE_COLOURS: Record<ItemRecord["archetype"], string> = {
  marksman: "#b45309",
  bruiser: "#c2410c",
  lethality: "#9f1239",
  attackDamage: "#b91c1c",
  abilityPower: "#6d28d9",
  tank: "#0f766e",
  support: "#0369a1",
  hybrid: "#475569",
};
const BOOTS_COLOUR = "#15803d";
const OTHER_ITEM = "#334155";

const TREE_STYLE: Record<number, { colour: string }> = {
  8000: { colour: "#b8892f" },
  8100: { colour: "#b91c1c" },
  8200: { colour: "#4f46e5" },
  8300: { colour: "#0e7490" },
  8400: { colour: "#15803d" },
};
const SHARD_STYLE = { colour: "#64748b", glyph: "◆" };

/** Two letters that name a champion: the first letters of two words, else the first two letters. */
export function initials(name: string): string {
  const words = name.split(/[\s&.'’]+/).filter(Boolean);
  if (words.length >= 2) return (words[0][0] + words[1][0]).toUpperCase();
  const w = words[0] ?? "?";
  return w[0].toUpperCase() + (w[1] ?? "").toLowerCase();
}

function shade(hex: string, factor: number): string {
  const n = parseInt(hex.slice(1), 16);
  const ch = (v: number) => {
    const x = factor >= 0 ? v + (255 - v) * factor : v * (1 + factor);
    return Math.round(Math.max(0, Math.min(255, x)))
      .toString(16)
      .padStart(2, "0");
  };
  return `#${ch((n >> 16) & 255)}${ch((n >> 8) & 255)}${ch(n & 255)}`;
}

/** A square tile: base colour, a lighter diagonal half, an inner frame and a centred mark. */
function tile(size: number, colour: string, mark: string, font: string, points: number): string[] {
  const s = size - 1;
  const inset = Math.max(2, Math.round(size / 30));
  return [
    "-size",
    `${size}x${size}`,
    `xc:${colour}`,
    "-fill",
    shade(colour, 0.12),
    "-draw",
    `polygon 0,0 ${s},0 0,${s}`,
    "-fill",
    "none",
    "-stroke",
    shade(colour, 0.45),
    "-strokewidth",
    String(inset),
    "-draw",
    `rectangle ${inset},${inset} ${s - inset},${s - inset}`,
    "-stroke",
    "none",
    "-font",
    font,
    "-pointsize",
    String(points),
    "-gravity",
    "center",
    "-fill",
    shade(colour, -0.55),
    "-annotate",
    `+${Math.round(size / 60)}+${Math.round(size / 30)}`,
    mark,
    "-fill",
    "#ffffff",
    "-annotate",
    "+0+0",
    mark,
  ];
}

/** A round badge on a transparent square, as rune icons are. */
function badge(
  size: number,
  colour: string,
  mark: string,
  ring: boolean,
  font: string,
  points: number,
): string[] {
  const c = size / 2 - 0.5;
  const r = size / 2 - 3;
  return [
    "-size",
    `${size}x${size}`,
    "xc:none",
    "-fill",
    colour,
    "-stroke",
    ring ? shade(colour, 0.55) : shade(colour, 0.3),
    "-strokewidth",
    ring ? "4" : "2",
    "-draw",
    `circle ${c},${c} ${c},${c - r}`,
    "-stroke",
    "none",
    "-font",
    font,
    "-pointsize",
    String(points),
    "-gravity",
    "center",
    "-fill",
    shade(colour, -0.55),
    "-annotate",
    "+1+2",
    mark,
    "-fill",
    "#ffffff",
    "-annotate",
    "+0+0",
    mark,
  ];
}

/** The point size that fits a short form of this many letters on a tile of this size. */
function labelPoints(size: number, label: string): number {
  const letters = [...label].length;
  const share = letters <= 2 ? 0.44 : letters === 3 ? 0.34 : 0.27;
  return Math.round(size * share);
}

/** The English names the placeholders are labelled from: the committed set. */
export function englishNameSet(): NameSet {
  return JSON.parse(readFileSync(join(REPO_ROOT, "web/i18n/names/en.json"), "utf8")) as NameSet;
}

function own(map: Readonly<Record<string, string>>, key: string | number): string | undefined {
  return Object.hasOwn(map, String(key)) ? map[String(key)] : undefined;
}

/** The letters a placeholder carries, and the class whose colour it is drawn on. */
export interface PlaceholderLabel {
  kind: "item" | "rune" | "spell";
  id: number;
  group: string;
  label: string;
}

export function ddragonPictures(
  source: Source,
  publicDir: string,
  version = BUILTIN_VERSION,
  names: NameSet = englishNameSet(),
  labels: PlaceholderLabel[] = [],
): Picture[] {
  const base = join(publicDir, "ddragon", version);
  const pictures: Picture[] = [];
  for (const c of source.summaries) {
    const colour = CLASS_COLOURS[c.roles[0] ?? ""] ?? "#475569";
    pictures.push({
      path: join(base, "champion", `${c.alias}.png`),
      ops: tile(120, colour, initials(c.name), BOLD, 54),
      placeholder: true,
    });
  }

  // Items: one colour per class; the data set's items choose their letters before the others.
  const table = buildItems(source);
  const items: (Named & { id: number; colour: string })[] = [];
  const seen = new Set<number>();
  for (const raw of source.items) {
    if (raw.id >= 10000 || seen.has(raw.id)) continue;
    seen.add(raw.id);
    const resolved = table.resolve(raw.id);
    const rec = resolved === undefined ? undefined : table.file.items[String(resolved)];
    let colour = OTHER_ITEM;
    if (rec?.kind === "boots") colour = BOOTS_COLOUR;
    else if (rec) colour = ARCHETYPE_COLOURS[rec.archetype];
    // Components are drawn darker than the finished items they build into.
    if (rec?.kind === "component") colour = shade(colour, -0.25);
    const name = own(names.items, raw.id) ?? raw.name;
    items.push({ id: raw.id, colour, group: colour, name });
  }
  const inDataSet = (id: number) => Object.hasOwn(table.file.items, String(id));
  const order = [...items].sort(
    (a, b) => Number(inDataSet(b.id)) - Number(inDataSet(a.id)) || a.id - b.id,
  );
  const itemForms = new Map(assignShortForms(order).map((form, i) => [order[i].id, form]));
  for (const item of items) {
    const label = itemForms.get(item.id) ?? "?";
    labels.push({ kind: "item", id: item.id, group: item.group, label });
    pictures.push({
      path: join(base, "item", `${item.id}.png`),
      ops: tile(64, item.colour, label, BOLD, labelPoints(64, label)),
      placeholder: true,
    });
  }

  const treeOf = new Map<number, number>();
  const keystones = new Set<number>();
  for (const style of source.styles) {
    style.slots.forEach((slot) => {
      for (const perk of slot.perks) {
        if (slot.type === "kStatMod") continue;
        if (!treeOf.has(perk)) treeOf.set(perk, style.id);
        if (slot.type === "kKeyStone") keystones.add(perk);
      }
    });
  }
  const runeIds = [...source.styles.map((s) => s.id), ...source.perks.map((p) => p.id)];
  const runes = [...new Set(runeIds)]
    .sort((a, b) => a - b)
    .map((id) => {
      const tree = id in TREE_STYLE ? id : (treeOf.get(id) ?? 0);
      const name = own(names.runes, id);
      return { id, tree, group: String(tree), name: name ?? "" };
    });
  const named = runes.filter((r) => r.name !== "" && TREE_STYLE[r.tree]);
  const runeForms = new Map(assignShortForms(named).map((form, i) => [named[i].id, form]));
  for (const rune of runes) {
    const style = TREE_STYLE[rune.tree];
    const ring = keystones.has(rune.id) || rune.id in TREE_STYLE;
    // Stat shards have no names: they keep the shard mark.
    const label = runeForms.get(rune.id);
    if (label) labels.push({ kind: "rune", id: rune.id, group: rune.group, label });
    pictures.push({
      path: join(base, "rune", `${rune.id}.png`),
      ops:
        style && label
          ? badge(64, style.colour, label, ring, BOLD, labelPoints(58, label))
          : badge(64, SHARD_STYLE.colour, SHARD_STYLE.glyph, ring, REGULAR, 32),
      placeholder: true,
    });
  }

  const spells: (Named & { id: number; colour: string })[] = [];
  const spellIds = new Set<number>();
  for (const spell of source.spells) {
    if (spell.id > 0x7fffffff || spellIds.has(spell.id)) continue;
    spellIds.add(spell.id);
    const colour = spell.gameModes.includes("CLASSIC") ? "#1e40af" : "#475569";
    const name = own(names.spells, spell.id) ?? spell.name;
    spells.push({ id: spell.id, colour, group: colour, name: name === "" ? "?" : name });
  }
  const spellForms = assignShortForms(spells);
  spells.forEach((spell, i) => {
    labels.push({ kind: "spell", id: spell.id, group: spell.group, label: spellForms[i] });
    pictures.push({
      path: join(base, "spell", `${spell.id}.png`),
      ops: tile(64, spell.colour, spellForms[i], BOLD, labelPoints(64, spellForms[i])),
      placeholder: true,
    });
  });
  return pictures;
}

// ---------------------------------------------------------------- rank emblems and brand

export const TIERS: { tier: string; colour: string; gem: string }[] = [
  { tier: "iron", colour: "#6b605a", gem: "#a8a29e" },
  { tier: "bronze", colour: "#9a5b34", gem: "#e7a77a" },
  { tier: "silver", colour: "#8696a3", gem: "#e2e8f0" },
  { tier: "gold", colour: "#c58f2c", gem: "#fde68a" },
  { tier: "platinum", colour: "#2f8f86", gem: "#99f6e4" },
  { tier: "emerald", colour: "#1f8a4c", gem: "#86efac" },
  { tier: "diamond", colour: "#5066c9", gem: "#c7d2fe" },
  { tier: "master", colour: "#8a3fb8", gem: "#f0abfc" },
  { tier: "grandmaster", colour: "#b8322c", gem: "#fecaca" },
  { tier: "challenger", colour: "#2b6cb0", gem: "#fde68a" },
];

function rankEmblem(index: number): string[] {
  const { colour, gem } = TIERS[index];
  const w = 168;
  const h = 142;
  const crest = "84,8 146,30 138,88 84,134 30,88 22,30";
  const inner = "84,20 134,38 127,84 84,121 41,84 34,38";
  const ops: string[] = ["-size", `${w}x${h}`, "xc:none"];
  if (index >= 7) {
    // The apex tiers carry wings.
    const wing = shade(colour, -0.25);
    ops.push(
      "-fill",
      wing,
      "-draw",
      "polygon 26,34 2,18 8,54 0,70 20,82 32,86",
      "-draw",
      "polygon 142,34 166,18 160,54 168,70 148,82 136,86",
    );
  }
  if (index >= 8) {
    ops.push(
      "-fill",
      shade(gem, -0.1),
      "-draw",
      "polygon 60,20 66,0 76,14 84,0 92,14 102,0 108,20",
    );
  }
  ops.push(
    "(",
    "-size",
    `${w}x${h}`,
    `gradient:${shade(colour, 0.35)}-${shade(colour, -0.45)}`,
    "(",
    "-size",
    `${w}x${h}`,
    "xc:black",
    "-fill",
    "white",
    "-draw",
    `polygon ${crest}`,
    ")",
    "-alpha",
    "off",
    "-compose",
    "CopyOpacity",
    "-composite",
    ")",
    "-compose",
    "Over",
    "-composite",
    "-fill",
    "none",
    "-stroke",
    shade(colour, 0.6),
    "-strokewidth",
    "4",
    "-draw",
    `polygon ${crest}`,
    "-stroke",
    shade(colour, -0.3),
    "-strokewidth",
    "2",
    "-draw",
    `polygon ${inner}`,
    "-stroke",
    "none",
    "-fill",
    gem,
    "-draw",
    "polygon 84,40 108,70 84,104 60,70",
    "-fill",
    shade(gem, 0.6),
    "-draw",
    "polygon 84,40 108,70 84,70",
    "-fill",
    shade(gem, -0.35),
    "-draw",
    "polygon 84,104 60,70 84,70",
  );
  // Pips under the gem count the steps of the ladder up to diamond.
  const pips = Math.min(index + 1, 7);
  for (let i = 0; i < pips; i++) {
    const x = 84 + (i - (pips - 1) / 2) * 9;
    ops.push("-fill", shade(gem, 0.3), "-draw", `circle ${x},114 ${x},111`);
  }
  return ops;
}

function brandEmblem(): string[] {
  const w = 64;
  const h = 68;
  const gem = "32,2 60,18 60,50 32,66 4,50 4,18";
  return [
    "-size",
    `${w}x${h}`,
    "xc:none",
    "(",
    "-size",
    `${w}x${h}`,
    "gradient:#a78bfa-#5b21b6",
    "(",
    "-size",
    `${w}x${h}`,
    "xc:black",
    "-fill",
    "white",
    "-draw",
    `polygon ${gem}`,
    ")",
    "-alpha",
    "off",
    "-compose",
    "CopyOpacity",
    "-composite",
    ")",
    "-compose",
    "Over",
    "-composite",
    "-fill",
    "none",
    "-stroke",
    "#f43f5e",
    "-strokewidth",
    "3",
    "-draw",
    "bezier 12,52 22,64 44,64 56,44",
    "-stroke",
    "none",
    "-fill",
    "#f43f5e",
    "-draw",
    "ellipse 56,42 5,3 0,360",
    "-font",
    BOLD,
    "-pointsize",
    "34",
    "-gravity",
    "center",
    "-fill",
    "#0b0f1a80",
    "-annotate",
    "+1+2",
    "D",
    "-fill",
    "#f5f3ff",
    "-annotate",
    "+0+0",
    "D",
  ];
}

function wordmark(): string[] {
  return [
    "-size",
    "208x26",
    "xc:none",
    "-font",
    BOLD,
    "-pointsize",
    "22",
    "-kerning",
    "5",
    "-gravity",
    "center",
    "-fill",
    "#e5e7eb",
    "-annotate",
    "+0+0",
    "DRAVINE",
  ];
}

export function emblemPictures(publicDir: string): Picture[] {
  return [
    ...TIERS.map((t, i) => ({
      path: join(publicDir, "ranks", `${t.tier}.webp`),
      ops: rankEmblem(i),
      placeholder: false,
    })),
    { path: join(publicDir, "brand", "emblem.png"), ops: brandEmblem(), placeholder: false },
    { path: join(publicDir, "brand", "wordmark.png"), ops: wordmark(), placeholder: false },
  ];
}

// ---------------------------------------------------------------- drawing

/** The text our placeholder carries in a PNG text chunk, or null for any other file. */
export function placeholderMarkOf(path: string): string | null {
  let data: Buffer;
  try {
    data = readFileSync(path);
  } catch {
    return null;
  }
  if (data.length < 8 || data.readUInt32BE(0) !== 0x89504e47) return null;
  let at = 8;
  while (at + 8 <= data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString("latin1", at + 4, at + 8);
    if (type === "tEXt" || type === "zTXt" || type === "iTXt") {
      const body = data.toString("latin1", at + 8, at + 8 + length);
      const found = body.indexOf(PLACEHOLDER_MARK);
      if (found >= 0) return body.slice(found).replace(/\0.*$/s, "");
    }
    if (type === "IEND") return null;
    at += 12 + length;
  }
  return null;
}

/** Whether a file is one of our placeholders (it carries the mark in a PNG text chunk). */
export function isPlaceholder(path: string): boolean {
  return placeholderMarkOf(path) !== null;
}

/**
 * The mark of one drawing: our mark and a digest of its operations, so that a placeholder drawn
 * before its design changed is told apart and drawn again.
 */
export function markOf(p: Picture): string {
  const digest = createHash("sha256").update(JSON.stringify(p.ops)).digest("hex").slice(0, 12);
  return `${PLACEHOLDER_MARK} ${digest}`;
}

/** Operations that make the output the same bytes on every run. */
function finish(p: Picture): string[] {
  const out = p.path.endsWith(".webp")
    ? ["-define", "webp:lossless=true", "-define", "webp:method=6"]
    : [
        "-depth",
        "8",
        "-define",
        "png:exclude-chunks=date,time,bKGD,gAMA,cHRM",
        "-define",
        "png:compression-level=9",
      ];
  // Not -strip: it would drop the placeholder mark too.
  const mark = p.placeholder ? ["-set", "comment", markOf(p)] : ["+set", "comment"];
  return ["+set", "date:create", "+set", "date:modify", "+profile", "*", ...mark, ...out];
}

export interface DrawResult {
  drawn: number;
  kept: number;
}

/**
 * Draws the pictures that are missing and our placeholders whose design changed; with `force`,
 * also redraws our own earlier drawings. A real picture (a file without the placeholder mark, for
 * placeholders) is never replaced.
 */
export function draw(pictures: readonly Picture[], force = false, batch = 80): DrawResult {
  const todo = pictures.filter((p) => {
    if (!existsSync(p.path)) return true;
    if (!p.placeholder) return force;
    const mark = placeholderMarkOf(p.path);
    return mark !== null && (force || mark !== markOf(p));
  });
  for (let i = 0; i < todo.length; i += batch) {
    const args: string[] = [];
    for (const p of todo.slice(i, i + batch)) {
      mkdirSync(dirname(p.path), { recursive: true });
      args.push("(", ...p.ops, ...finish(p), "-write", p.path, "+delete", ")");
    }
    args.push("-size", "1x1", "xc:none", "null:");
    const run = spawnSync("convert", args, {
      encoding: "utf8",
      env: { ...process.env, MAGICK_THREAD_LIMIT: "1" },
    });
    if (run.error) throw new Error(`ImageMagick could not start: ${run.error.message}`);
    if (run.status !== 0) throw new Error(`ImageMagick failed: ${run.stderr.trim()}`);
  }
  return { drawn: todo.length, kept: pictures.length - todo.length };
}

function arg(name: string): string | undefined {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : undefined;
}

if (
  process.argv[1] &&
  resolve(process.argv[1]) === resolve(REPO_ROOT, "tools/dataset/pictures.ts")
) {
  const started = Date.now();
  const publicDir = resolve(arg("--public") ?? DEFAULT_PUBLIC);
  const only = arg("--only");
  const force = process.argv.includes("--force");
  const pictures: Picture[] = [];
  if (only !== "emblems")
    pictures.push(...ddragonPictures(loadSource(arg("--source") ?? DEFAULT_SOURCE), publicDir));
  if (only !== "ddragon") pictures.push(...emblemPictures(publicDir));
  const { drawn, kept } = draw(pictures, force);
  process.stderr.write(
    `pictures: ${drawn} drawn, ${kept} kept, in ${((Date.now() - started) / 1000).toFixed(1)} s\n`,
  );
}
