import { existsSync } from "node:fs";
import { describe, expect, it } from "vitest";
import builtInItems from "../../web/data/builtin/items.json";
import { ddragonPictures, englishNameSet, type PlaceholderLabel } from "./pictures.ts";
import { assignShortForms, shortFormCandidates } from "./short-forms.ts";
import { DEFAULT_SOURCE, loadSource } from "./source.ts";

describe("short forms", () => {
  it.each([
    ["Infinity Edge", "IE"],
    ["Luden's Echo", "LE"],
    ["Zhonya's Hourglass", "ZH"],
    ["Bloodthirster", "BT"],
    ["Blade of The Ruined King", "BRK"],
    ["Lord Dominik's Regards", "LDR"],
    ["Jak'Sho, The Protean", "JP"],
    ["B. F. Sword", "BFS"],
    ["Eclipse", "Ec"],
    ["Press the Attack", "PA"],
    ["To the King!", "Ki"],
  ])("%s → %s", (name, form) => {
    expect(shortFormCandidates(name)[0]).toBe(form);
  });

  it("gives a taken form's next owner a syllable, case-blind, and one name one form", () => {
    const forms = assignShortForms([
      { group: "ap", name: "Manamune" },
      { group: "ap", name: "Malignance" },
      { group: "ap", name: "Mercury's Treads" },
      { group: "ap", name: "Mejai's Talisman" },
      { group: "ad", name: "Malignance" },
      { group: "ap", name: "Manamune" },
      { group: "ap", name: "Ma" },
    ]);
    expect(forms).toEqual(["MM", "Ma", "MT", "MeT", "Ma", "MM", "Ma2"]);
  });
});

describe.skipIf(!existsSync(DEFAULT_SOURCE))("placeholder letters of the game data", () => {
  const labels: PlaceholderLabel[] = [];
  ddragonPictures(loadSource(), "/pub", undefined, englishNameSet(), labels);

  it("never repeat within a class (the colour a placeholder is drawn on)", () => {
    const seen = new Map<string, string>();
    const names = englishNameSet();
    const nameOf = (l: PlaceholderLabel) =>
      ({ item: names.items, rune: names.runes, spell: names.spells })[l.kind][String(l.id)];
    const clashes: string[] = [];
    for (const l of labels) {
      const key = `${l.kind} ${l.group} ${l.label.toUpperCase()}`;
      const name = nameOf(l) ?? String(l.id);
      const before = seen.get(key);
      if (before !== undefined && before !== name) clashes.push(`${before} / ${name}: ${l.label}`);
      seen.set(key, name);
    }
    expect(clashes).toEqual([]);
  });

  it("name every item of the data set by the usual letters where it has some", () => {
    const byId = new Map(labels.filter((l) => l.kind === "item").map((l) => [l.id, l.label]));
    for (const id of Object.keys(builtInItems.items)) expect(byId.has(Number(id)), id).toBe(true);
    expect([3031, 3157, 3072, 6653].map((id) => byId.get(id))).toEqual(["IE", "ZH", "BT", "LT"]);
  });
});
