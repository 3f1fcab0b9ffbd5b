import { describe, expect, it } from "vitest";
import { champ, makeData, role } from "../../advisor/__fixtures__/fixtures";
import { builtInData, loadBuiltInData } from "../../data/builtin";
import {
  championList,
  championRoles,
  normalizeSearch,
  searchChampions,
  sortRanking,
} from "./model";

describe("champion search", () => {
  const data = makeData({
    champions: [
      champ("Kaisa", { name: "Kai'Sa" }),
      champ("Nunu", { name: "Nunu & Willump" }),
      champ("MonkeyKing", { name: "Wukong" }),
      champ("Ahri", { name: "Ahri" }),
    ],
  });
  const english = championList(
    [
      { key: "Kaisa", name: "Kai'Sa" },
      { key: "Nunu", name: "Nunu & Willump" },
      { key: "MonkeyKing", name: "Wukong" },
      { key: "Ahri", name: "Ahri" },
    ],
    data,
    "en",
  );

  it.each([
    ["wu", ["MonkeyKing"]],
    ["kaisa", ["Kaisa"]],
    ["KAI SA", ["Kaisa"]],
    ["kai’sa", ["Kaisa"]],
    ["nunuwillump", ["Nunu"]],
    ["nunu & w", ["Nunu"]],
    ["", ["Ahri", "Kaisa", "Nunu", "MonkeyKing"]],
    ["zz", []],
  ])("%j finds %j", (query, keys) => {
    expect(searchChampions(english, query).map((c) => c.key)).toEqual(keys);
  });

  it.each([
    ["mf", "MissFortune"],
    ["j4", "JarvanIV"],
    ["tf", "TwistedFate"],
    ["asol", "AurelionSol"],
    ["lb", "Leblanc"],
    ["yi", "MasterYi"],
    ["kog", "KogMaw"],
    ["gp", "Gangplank"],
    ["cass", "Cassiopeia"],
    ["TK", "TahmKench"],
    ["ww", "Warwick"],
  ])("the nickname %j finds %s alone among every champion", async (query, key) => {
    await loadBuiltInData();
    const all = builtInData();
    const list = championList(
      Object.entries(all.champions).map(([k, c]) => ({ key: k, name: c.name })),
      all,
      "en",
    );
    expect(searchChampions(list, query).map((c) => c.key)).toEqual([key]);
  });

  it("finds a champion by its English name while the names are in another language", () => {
    const chinese = championList([{ key: "MonkeyKing", name: "齐天大圣" }], data, "zh-CN");
    expect(searchChampions(chinese, "wukong").map((c) => c.key)).toEqual(["MonkeyKing"]);
    expect(searchChampions(chinese, "齐天").map((c) => c.key)).toEqual(["MonkeyKing"]);
  });

  it("ignores accents", () => {
    expect(normalizeSearch("Éa Ç")).toBe("eac");
  });
});

describe("champion roles", () => {
  it("lists only roles with 20 games, most played first", () => {
    const data = makeData({
      champions: [champ("Ahri")],
      stats: {
        Ahri: {
          TOP: role({ games: 15 }),
          JUNGLE: role({ games: 300 }),
          MIDDLE: role({ games: 20 }),
        },
      },
    });
    expect(championRoles(data, "Ahri")).toEqual([
      { role: "JUNGLE", games: 300 },
      { role: "MIDDLE", games: 20 },
    ]);
    expect(championRoles(data, "Zed")).toEqual([]);
  });
});

describe("ranking order", () => {
  const rows = [
    { champion: "A", games: 100, pickRate: 0.1, winRate: 0.55 },
    { champion: "B", games: 300, pickRate: 0.3, winRate: 0.52 },
    { champion: "C", games: 100, pickRate: 0.1, winRate: 0.51 },
  ];
  it("keeps the win-rate order, or sorts by pick rate keeping it among ties", () => {
    expect(sortRanking(rows, "winRate").map((r) => r.champion)).toEqual(["A", "B", "C"]);
    expect(sortRanking(rows, "pickRate").map((r) => r.champion)).toEqual(["B", "A", "C"]);
  });
});
