import { describe, expect, it } from "vitest";
import type { AdvisorData } from "../data/schemas";
import { englishNames, nameInCaps, nameLookup, type NameSet } from "./names";
import { capsFor } from "./text";
import zh from "./names/zh.json";

// Only the members the lookup reads: a champion and an item that a newer data pack adds.
const pack = {
  champions: { Newcomer: { name: "Newcomer" }, Annie: { name: "Annie (pack)" } },
  items: { "999001": { name: "Pack Blade" }, "3006": { name: "Greaves (pack)" } },
} as unknown as Pick<AdvisorData, "champions" | "items">;

describe("nameLookup", () => {
  const chinese = nameLookup(zh, pack);

  it("gives the language's name, else English, else the data pack's, else the key or id", () => {
    expect(chinese.champion("Annie")).toBe("黑暗之女");
    expect(chinese.item(3006)).toBe(zh.items["3006"]);
    expect(chinese.rune(8005)).toBe(zh.runes["8005"]);
    expect(chinese.spell("4")).toBe("闪现");
    // Newer than every name set: only the pack knows it.
    expect(chinese.champion("Newcomer")).toBe("Newcomer");
    expect(chinese.item("999001")).toBe("Pack Blade");
    expect(chinese.champion("Nobody")).toBe("Nobody");
    expect(chinese.item(424242)).toBe("424242");
    expect(chinese.rune(5008)).toBe("5008");
    expect(chinese.spell(0)).toBe("0");
    expect(chinese.champion("constructor")).toBe("constructor");
  });

  it("fills what an older set lacks from English before the pack", () => {
    const older: NameSet = {
      version: "15.12.1",
      locale: "pt_BR",
      champions: {
        Annie: { name: "Annie", title: "a Criança Sombria" },
        Ahri: { name: "", title: "" },
      },
      items: {},
      runes: {},
      spells: { "4": "Flash" },
    };
    const names = nameLookup(older, pack);
    expect(names.champion("Ahri")).toBe("Ahri");
    expect(names.champion("Yunara")).toBe(englishNames.champions.Yunara.name);
    expect(names.item(3006)).toBe(englishNames.items["3006"]);
    expect(names.rune(8005)).toBe("Press the Attack");
  });

  it("is English without a language set, and without data falls back to the key", () => {
    const names = nameLookup(null, null);
    expect(names.champion("MonkeyKing")).toBe("Wukong");
    expect(names.champion("Newcomer")).toBe("Newcomer");
  });
});

describe("nameInCaps", () => {
  // A Turkish set that names one item and one champion; the rest stand in in English.
  const turkish: NameSet = {
    version: "16.13.1",
    locale: "tr_TR",
    champions: { Lissandra: { name: "Lissandra", title: "" } },
    items: { "3031": "Sonsuzluk Kılıcı" },
    runes: {},
    spells: {},
  };
  const tr = { lang: "tr", caps: capsFor("tr") };

  it.each([
    ["a Turkish name, by Turkish rules", turkish, "item", 3031, "SONSUZLUK KILICI"],
    ["a Turkish champion name", turkish, "champion", "Lissandra", "LİSSANDRA"],
    ["an English stand-in, by the root rules", turkish, "item", 3033, "MORTAL REMINDER"],
    ["an English champion among Turkish ones", turkish, "champion", "Nidalee", "NIDALEE"],
    ["every name while no Turkish set is loaded", null, "item", 3031, "INFINITY EDGE"],
  ] as const)("%s", (_, set, kind, id, want) => {
    expect(nameInCaps(tr, nameLookup(set, null), kind, id)).toBe(want);
  });

  it("leaves the capitals to the style in other languages", () => {
    const de = { lang: "de", caps: capsFor("de") };
    expect(nameInCaps(de, nameLookup(null, null), "item", 3033)).toBe("Mortal Reminder");
  });
});
