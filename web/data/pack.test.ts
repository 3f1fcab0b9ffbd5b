import { describe, expect, it } from "vitest";
import { expandAliases } from "./aliases";
import { loadAdvisorData, loadStatisticsInSlices } from "./load";
import { isNewerPack, sha256Hex, validatePack } from "./pack";
import { BuildsFileSchema, RuleSetSchema } from "./schemas";
import {
  RULES,
  buildsDoc,
  championsDoc,
  item,
  itemsDoc,
  makePack,
  minimalRole,
  profile,
} from "./testing/fixtures";

const check = (pack: unknown) => validatePack(pack, sha256Hex, RULES);

describe("sha256Hex", () => {
  it("hashes the UTF-8 bytes of a text", async () => {
    expect(await sha256Hex("abc")).toBe(
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
    );
    // "é" is two bytes in UTF-8; hashing UTF-16 code units would give another digest.
    expect(await sha256Hex("é")).toBe(
      "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c",
    );
  });
});

describe("validatePack", () => {
  it("takes a sound pack and fills the defaults", async () => {
    const result = await check(await makePack());
    expect(result?.manifest.builtAt).toBe("2026-07-01T10:00:00Z");
    const top = result?.data.builds?.champions.Aatrox?.TOP;
    expect(top).toMatchObject({
      games: 120,
      wins: 64,
      builds: [],
      runes: [],
      spells: [],
      skills: [],
      pets: [],
      starts: [],
      setupGames: 0,
      skillGames: 0,
      coreGames: 0,
      coreWins: 0,
      buildPlayers: 0,
      petGames: 0,
      startGames: 0,
      mixedPaths: false,
      against: {},
      lanes: {},
    });
    expect(result?.data.version).toBe("16.13.1");
    expect(result?.data.aliases).toEqual({ "3172": 3006 });
    expect(result?.data.rules.rules.map((r) => r.id)).toContain("healing");
  });

  it("ignores a pack whose builds.json is one byte off its digest", async () => {
    const good = await makePack();
    const text = good.files["builds.json"];
    const bad = await makePack({
      tamper: { "builds.json": text.replace('"wins":64', '"wins":65') },
    });
    expect(await check(bad)).toBeNull();
    const trailing = await makePack({ tamper: { "builds.json": text + " " } });
    expect(await check(trailing)).toBeNull();
  });

  it.each([
    ["format version 2", { manifest: { schema: 2 } }],
    [
      "statistics patch other than the manifest's",
      { builds: buildsDoc("16.19"), manifest: { patch: "16.20" } },
    ],
    [
      "SUPPORT as a role of builds.json",
      { builds: buildsDoc("16.14", 40000, { SUPPORT: minimalRole() }) },
    ],
    ["a lower-case role key", { builds: buildsDoc("16.14", 40000, { top: minimalRole() }) }],
    [
      "an unknown damage type",
      { champions: championsDoc("16.13.1", { Zed: profile("Zed", 238, { damage: "true" }) }) },
    ],
    [
      "an enumeration in another case",
      { items: itemsDoc("16.13.1", { "1": item(1, { kind: "Completed" }) }) },
    ],
    [
      "a level out of range",
      { champions: championsDoc("16.13.1", { Zed: profile("Zed", 238, { burst: 4 }) }) },
    ],
    [
      "a fractional integer",
      { builds: buildsDoc("16.14", 40000, { TOP: { ...minimalRole(), games: 1.5 } }) },
    ],
    [
      "a missing required member",
      { items: itemsDoc("16.13.1", { "1": { ...item(1), nameTr: undefined } }) },
    ],
  ])("ignores a pack with %s", async (_label, parts) => {
    expect(await check(await makePack(parts))).toBeNull();
  });

  it("ignores packs that are malformed or incomplete", async () => {
    const good = await makePack();
    const withoutItems = { ...good, files: { ...good.files } } as {
      manifest: string;
      files: Record<string, string>;
    };
    delete withoutItems.files["items.json"];
    const manifest = JSON.parse(good.manifest) as { files: Record<string, unknown> };
    delete manifest.files["champions.json"];
    const cases: unknown[] = [
      null,
      "pack",
      { manifest: good.manifest },
      { ...good, manifest: "{not json" },
      { ...good, manifest: JSON.stringify({ ...JSON.parse(good.manifest), builtAt: 5 }) },
      withoutItems,
      { ...good, manifest: JSON.stringify(manifest) },
      await makePack({ tamper: { "items.json": "{" } }),
    ];
    for (const pack of cases) expect(await check(pack)).toBeNull();
  });

  it("accepts SUPPORT in a profile's positions and drops unknown members", async () => {
    const champions = championsDoc("16.13.1", {
      Janna: profile("Janna", 40, { positions: ["SUPPORT"], lore: "x" }),
    });
    const result = await check(await makePack({ champions, manifest: { extra: true } }));
    expect(result?.data.champions.Janna.positions).toEqual(["SUPPORT"]);
    expect(result?.data.champions.Janna).not.toHaveProperty("lore");
    expect(result?.manifest).not.toHaveProperty("extra");
  });

  it("fails when the digest function throws", async () => {
    const pack = await makePack();
    expect(
      await validatePack(pack, () => Promise.reject(new Error("no crypto")), RULES),
    ).toBeNull();
  });
});

describe("loadAdvisorData", () => {
  it("fills the aliases default and keeps the statistics absent when not given", () => {
    const { aliases: _dropped, ...items } = itemsDoc();
    const data = loadAdvisorData(championsDoc(), items, undefined, RULES);
    expect(data.aliases).toEqual({});
    expect(data.builds).toBeUndefined();
  });

  it.each([
    [
      "a profile whose key differs from its map key",
      { champions: championsDoc("16.13.1", { Zed: profile("Ahri", 103) }) },
      'champions.Zed.key: "Ahri" differs from its map key',
    ],
    [
      "an item whose id differs from its map key",
      { items: itemsDoc("16.13.1", { "1001": item(1002) }) },
      "items.1001.id: 1002 differs from its map key",
    ],
    [
      "an item key that is not a decimal id",
      { items: itemsDoc("16.13.1", { "01001": item(1001) }) },
      "items.01001: the key is not a decimal item id",
    ],
    [
      "an alias key that is not a decimal id",
      { items: { ...itemsDoc(), aliases: { "-3172": 3006 } } },
      "aliases.-3172: the key is not a decimal item id",
    ],
    [
      "a profile without classes",
      { champions: championsDoc("16.13.1", { Zed: profile("Zed", 238, { classes: [] }) }) },
      "champions.Zed.classes",
    ],
    [
      "a profile with three classes",
      {
        champions: championsDoc("16.13.1", {
          Zed: profile("Zed", 238, { classes: ["Assassin", "Fighter", "Mage"] }),
        }),
      },
      "champions.Zed.classes",
    ],
  ])("refuses %s", (_label, parts: { champions?: unknown; items?: unknown }, message) => {
    const load = () =>
      loadAdvisorData(
        parts.champions ?? championsDoc(),
        parts.items ?? itemsDoc(),
        undefined,
        RULES,
      );
    expect(load).toThrow(message);
  });

  it("keeps profiles with one or two classes", () => {
    const champions = championsDoc("16.13.1", {
      Soraka: profile("Soraka", 16, { classes: ["Support", "Mage"] }),
    });
    expect(
      loadAdvisorData(champions, itemsDoc(), undefined, RULES).champions.Soraka.classes,
    ).toEqual(["Support", "Mage"]);
  });

  it("checks the rule table", () => {
    const twice = { ...RULES, boots: [...RULES.boots, { ...RULES.boots[0], id: "healing" }] };
    expect(() => loadAdvisorData(championsDoc(), itemsDoc(), undefined, twice)).toThrow(
      'duplicate rule id "healing"',
    );
    expect(RuleSetSchema.safeParse({ rules: [], boots: [] }).success).toBe(false);
    const noMetric = { ...RULES, rules: [{ ...RULES.rules[0], when: {} }] };
    expect(RuleSetSchema.safeParse(noMetric).success).toBe(false);
    const badId = { ...RULES, rules: [{ ...RULES.rules[0], id: "Heavy Physical" }] };
    expect(RuleSetSchema.safeParse(badId).success).toBe(false);
  });

  it("keeps the order of a rule's thresholds, whose first entry is the main metric", () => {
    const rules = {
      ...RULES,
      rules: [{ ...RULES.rules[0], when: { tanks: 2, physicalShare: 0.5 } }],
    };
    const data = loadAdvisorData(championsDoc(), itemsDoc(), undefined, rules);
    expect(Object.keys(data.rules.rules[0].when)).toEqual(["tanks", "physicalShare"]);
  });
});

describe("loadStatisticsInSlices", () => {
  const threeChampions = {
    ...buildsDoc(),
    champions: {
      Aatrox: { TOP: minimalRole() },
      Ahri: { MIDDLE: minimalRole(), TOP: { ...minimalRole(), extra: 1 } },
      Zed: { MIDDLE: minimalRole() },
    },
  };

  it("reads what the whole schema reads, giving the thread back between slices", async () => {
    let pauses = 0;
    const pause = async () => void pauses++;
    const sliced = await loadStatisticsInSlices(threeChampions, pause, -1);
    expect(sliced).toEqual(BuildsFileSchema.parse(threeChampions));
    expect(Object.keys(sliced.champions)).toEqual(["Aatrox", "Ahri", "Zed"]);
    expect(pauses).toBe(3);
  });

  it.each([
    [
      "a champion's role",
      { Ahri: { MIDDLE: { games: "many" } } },
      /^champions\.Ahri\.MIDDLE\.games: /,
    ],
    ["an unknown role", { Ahri: { JUNGLER: minimalRole() } }, /^champions\.Ahri/],
    ["the champions member", "none", /^champions: /],
  ])("names where %s breaks the schema", async (_, champions, where) => {
    const doc = { ...buildsDoc(), champions };
    await expect(loadStatisticsInSlices(doc, async () => {})).rejects.toThrow(where);
  });
});

describe("isNewerPack", () => {
  const dataOf = (patch: string, matches: number) => ({
    builds: buildsDoc(patch, matches) as never,
  });
  it.each([
    ["16.19", 10, "16.9", 10, true],
    ["16.9", 10, "16.19", 10, false],
    ["16.19.1", 10, "16.19", 10, true],
    ["16.19", 10, "16.19.1", 10, false],
    ["16.19.0", 10, "16.19", 10, true],
    ["16.19", 9, "16.19.0", 10, false],
    ["16.19", 10, "16.19", 11, false],
    ["16.19", 12, "16.19", 11, true],
    ["17.1", 1, "16.25", 99999, true],
    ["16.x", 10, "16.0", 10, true],
  ])(
    "manifest %s with %i matches against %s with %i: %s",
    (patch, matches, ours, ourMatches, newer) => {
      expect(isNewerPack({ patch, matches }, dataOf(ours, ourMatches))).toBe(newer);
    },
  );

  it("counts a data set without statistics as patch 0 with no matches", () => {
    expect(isNewerPack({ patch: "0", matches: 0 }, {})).toBe(true);
    expect(isNewerPack({ patch: "16.1", matches: 0 }, {})).toBe(true);
  });
});

describe("expandAliases", () => {
  const data = { aliases: { "3172": 3006, "3040": 3003 } };
  it("adds each alias target after its id, without repeats", () => {
    expect(expandAliases([3172], data)).toEqual([3172, 3006]);
    expect(expandAliases([3006, 3172, 1001, 3040, 3003], data)).toEqual([
      3006, 3172, 1001, 3040, 3003,
    ]);
    expect(expandAliases([1001, 1001], data)).toEqual([1001]);
    expect(expandAliases([], data)).toEqual([]);
  });
});
