import { describe, expect, it } from "vitest";
import type { BuildOption } from "../../advisor/types";
import {
  actionFailure,
  importFailure,
  itemSetBlocks,
  readRuneAnswer,
  startingItems,
  runePagePayload,
} from "./actions";
import { orderedSpells } from "./query";

const FLASH = 4;
const IGNITE = 14;
const TELEPORT = 12;

describe("spell order for the rune import", () => {
  it.each([
    { slots: [IGNITE, FLASH], want: [IGNITE, FLASH], why: "Ignite first stays first" },
    { slots: [FLASH, IGNITE], want: [FLASH, IGNITE], why: "already in order" },
    { slots: [FLASH, TELEPORT], want: [FLASH, IGNITE], why: "Flash kept on its key" },
    { slots: [TELEPORT, FLASH], want: [IGNITE, FLASH], why: "Flash kept on its second key" },
    { slots: [TELEPORT, 7], want: [FLASH, IGNITE], why: "nothing shared" },
    { slots: [null, null], want: [FLASH, IGNITE], why: "no spells chosen yet" },
  ])("$why", ({ slots, want }) => {
    expect(orderedSpells([FLASH, IGNITE], { spell1Id: slots[0], spell2Id: slots[1] })).toEqual(
      want,
    );
  });

  it("sends no spells without a suggestion or a local player", () => {
    expect(orderedSpells(undefined, { spell1Id: 4, spell2Id: 14 })).toBeNull();
    expect(orderedSpells([FLASH, IGNITE], null)).toBeNull();
  });
});

describe("rejections", () => {
  it.each([
    ["noClient", "import.noClient", "import.noClient", "import.noClient"],
    ["notYourTurn", "ban.lockWait", "pick.lockWait", "import.failed"],
    ["nothingHovered", "pick.lockNone", "pick.lockNone", "import.failed"],
    ["notCompleted", "pick.notLocked", "pick.notLocked", "import.failed"],
    ["notInChampSelect", "pick.failed", "pick.failed", "import.notInSelect"],
    ["connection refused", "pick.failed", "pick.failed", "import.failed"],
    [undefined, "pick.failed", "pick.failed", "import.failed"],
  ])("%s", (code, ban, pick, imported) => {
    expect(actionFailure(code, "ban")).toBe(ban);
    expect(actionFailure(code, "pick")).toBe(pick);
    expect(importFailure(code)).toBe(imported);
  });

  it("reads the rune import's answer and refuses anything else", () => {
    expect(readRuneAnswer({ status: "imported" })).toEqual({ status: "imported" });
    expect(readRuneAnswer({ status: "pagesFull", pageName: "Ahri mid" })).toEqual({
      status: "pagesFull",
      pageName: "Ahri mid",
    });
    expect(readRuneAnswer(null)).toBeNull();
    expect(readRuneAnswer({ status: "done" })).toBeNull();
  });
});

describe("import payloads", () => {
  it("a rune page takes the six perks then the three shards", () => {
    const page = {
      primaryStyle: 8100,
      subStyle: 8200,
      perks: [8112, 8139, 8138, 8135, 8226, 8210],
      shards: [5008, 5008, 5001],
      games: 10,
      pageGames: 10,
      ad: 0,
      ap: 0,
      path: null,
    };
    expect(runePagePayload(page, "Ahri")).toEqual({
      name: "Dravine: Ahri",
      primaryStyleId: 8100,
      subStyleId: 8200,
      perkIds: [8112, 8139, 8138, 8135, 8226, 8210, 5008, 5008, 5001],
    });
  });

  it("an item set starts with the start and consumables, then each build's core and next items", () => {
    const build = (
      core: number[],
      boots: number[],
      next: number[],
      winRate: number | null,
    ): BuildOption => ({
      core: core.map((id) => ({ id, owned: false })),
      boots: boots.map((id) => ({ id, owned: false, share: 0.5 })),
      next: next.map((id) => ({ id, owned: false, share: 0.3 })),
      path: null,
      ordered: true,
      slots: [],
      winRate,
      share: 0.4,
    });
    const starts = [{ items: [1055, 2003] }, { items: [1056] }];
    const blocks = itemSetBlocks(
      [build([1, 2], [3047, 3111], [5], 0.53), build([6], [], [], null)],
      starts,
      {
        start: "start",
        core: (n, winRate) => `core ${n} ${winRate}`,
        next: (n) => `next ${n}`,
      },
    );
    expect(blocks).toEqual([
      { title: "start", itemIds: [1055, 2003, 2055] },
      { title: "core 1 0.53", itemIds: [1, 2, 3047] },
      { title: "next 1", itemIds: [5] },
      { title: "core 2 null", itemIds: [6] },
    ]);
  });

  it.each([
    { starts: [], want: [2003, 2055], why: "no start known: the consumables alone" },
    { starts: [{ items: [2055, 1082, 2003] }], want: [2055, 1082, 2003], why: "nothing twice" },
    { starts: [{ items: [1055, 2003, 2003] }], want: [1055, 2003, 2003, 2055], why: "counts kept" },
  ])("starting items: $why", ({ starts, want }) => {
    expect(startingItems(starts)).toEqual(want);
  });
});
