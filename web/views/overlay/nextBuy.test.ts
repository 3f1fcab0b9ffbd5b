import { describe, expect, it } from "vitest";
import type {
  BuildOption,
  BuildRecommendation,
  ItemRecord,
  SituationalAdvice,
} from "../../advisor/types";
import { abilityAtLevel, nextPurchase } from "./nextBuy";

function item(id: number, cost: number): ItemRecord {
  return {
    id,
    name: `Item ${id}`,
    nameTr: `Item ${id}`,
    cost,
    kind: "completed",
    archetype: "abilityPower",
    categories: [],
    teamItem: false,
    stats: {},
  } as ItemRecord;
}
const items = {
  "1": item(1, 3000),
  "2": item(2, 2800),
  "3": item(3, 2600),
  "4": item(4, 2900),
  "9": item(9, 3100),
};

function build(core: [number, boolean][], next: number[] = []): BuildOption {
  return {
    core: core.map(([id, owned]) => ({ id, owned })),
    path: "magic",
    ordered: true,
    next: next.map((id) => ({ id, owned: false, share: 0.3 })),
    boots: [],
    slots: [],
    winRate: null,
    share: 0.5,
  };
}
function recommendation(builds: BuildOption[]): BuildRecommendation {
  return { builds } as unknown as BuildRecommendation;
}
function advice(builds: BuildOption[], answers: number[]): SituationalAdvice {
  return {
    status: "ok",
    build: null,
    builds,
    items: answers.map((id) => ({ id, name: "", cost: 0, score: 1, reasons: [] })),
    boots: [],
    unanswered: [],
    plan: [],
  };
}

describe("the next purchase", () => {
  it("follows the build with most of its core owned, in its order", () => {
    const builds = [
      build([
        [1, false],
        [2, false],
        [3, false],
      ]),
      build([
        [4, true],
        [2, false],
        [3, false],
      ]),
    ];
    expect(nextPurchase(recommendation(builds), null, items, [4], 1000)).toEqual({
      id: 2,
      cost: 2800,
      missing: 1800,
      from: "build",
    });
  });

  it("goes on to the build's next items once the core is owned, then to the answers", () => {
    const done = build(
      [
        [1, true],
        [2, true],
        [3, true],
      ],
      [4],
    );
    expect(nextPurchase(null, advice([done], [9]), items, [1, 2, 3], 5000)?.id).toBe(4);
    const nothingLeft = build([
      [1, true],
      [2, true],
      [3, true],
    ]);
    expect(nextPurchase(null, advice([nothingLeft], [1, 9]), items, [1, 2, 3], 5000)).toEqual({
      id: 9,
      cost: 3100,
      missing: 0,
      from: "situational",
    });
  });

  it("is nothing without a build, an answer or a price", () => {
    expect(nextPurchase(null, null, items, [], 0)).toBeNull();
    expect(nextPurchase(recommendation([build([[77, false]])]), null, items, [], 0)).toBeNull();
  });
});

describe("the ability to raise", () => {
  const skills = [
    {
      priority: [1, 3, 2],
      order: [1, 3, 2, 1, 1, 4],
      games: 10,
      orderGames: 10,
      ad: 0,
      ap: 0,
      path: null,
    },
  ];
  it.each([
    [1, 1],
    [2, 3],
    [3, 2],
    [6, 4],
    [7, 1],
    [9, 3],
    [10, 3],
    [11, 4],
    [16, 4],
    [18, 2],
  ])("at level %i it is %i", (level, ability) => {
    expect(abilityAtLevel(skills, level)).toBe(ability);
  });
  it("is nothing without an order or outside the levels", () => {
    expect(abilityAtLevel([], 3)).toBeNull();
    expect(abilityAtLevel(skills, 0)).toBeNull();
    expect(abilityAtLevel(skills, 19)).toBeNull();
  });
});
