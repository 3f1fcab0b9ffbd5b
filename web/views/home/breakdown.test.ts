import { describe, expect, it } from "vitest";
import type { LaneOpponent } from "../../shell/types";
import { championGroups, detailInsertIndex, laneComparison } from "./breakdown";
import { game } from "./testing";

const opponent = (extra: Partial<LaneOpponent> = {}): LaneOpponent => ({
  championId: 238,
  kills: 3,
  deaths: 5,
  assists: 4,
  cs: 180,
  gold: 9_000,
  damageToChampions: 15_000,
  ...extra,
});

describe("detail insertion", () => {
  it.each([
    // cards, open card, columns, after card
    [7, 4, 2, 5],
    [7, 6, 2, 6],
    [7, 0, 2, 1],
    [7, 1, 2, 1],
    [7, 3, 1, 3],
    [7, 4, 3, 5],
    [7, 6, 3, 6],
    [1, 0, 2, 0],
  ])("%i cards, card %i open in %i columns: after card %i", (count, open, columns, after) => {
    expect(detailInsertIndex(count, open, columns)).toBe(after);
  });
});

describe("champion groups", () => {
  it("groups counted games by champion, most played first, then most won", () => {
    const games = [
      game({ gameId: 1, championId: 80, win: false }),
      game({ gameId: 2, championId: 24, win: true }),
      game({ gameId: 3, championId: 80, win: false }),
      game({ gameId: 4, championId: 122, win: false }),
      game({ gameId: 5, championId: 122, win: true }),
      game({ gameId: 6, championId: 24, earlySurrender: true }),
      game({ gameId: 7, championId: 36, gameDuration: 240 }),
    ];
    expect(championGroups(games).map((g) => [g.championId, g.totals.games, g.totals.wins])).toEqual(
      [
        [122, 2, 1],
        [80, 2, 0],
        [24, 1, 1],
      ],
    );
  });
});

describe("lane comparison", () => {
  it("has nothing to compare without a counted game that has an opponent", () => {
    expect(laneComparison([game(), game({ gameDuration: 100, opponent: opponent() })])).toBeNull();
  });

  it("compares the averages and lists the opponents met most first, with the gold lead", () => {
    const games = [
      game({ gameId: 1, gameDuration: 1_200, opponent: opponent({ championId: 7 }), gold: 9_500 }),
      game({ gameId: 2, gameDuration: 1_800, win: false, opponent: opponent(), gold: 8_000 }),
      game({ gameId: 3, gameDuration: 1_800, opponent: opponent(), gold: 12_000 }),
      game({ gameId: 4, opponent: null }),
    ];
    const comparison = laneComparison(games)!;
    expect(comparison.games).toBe(3);
    expect(comparison.rows.map((r) => [r.metric, r.you, r.them])).toEqual([
      ["kda", 6, 1.4],
      ["csPerMinute", 7.875, 6.75],
      ["gold", 9_833.333333333334, 9_000],
      ["damage", 20_000, 15_000],
    ]);
    expect(comparison.rows[3].share).toBeCloseTo(20 / 35);
    expect(comparison.matchups).toEqual([
      { championId: 238, games: 2, winRate: 0.5, goldLead: 1_000 },
      { championId: 7, games: 1, winRate: 1, goldLead: 500 },
    ]);
  });

  it("keeps a sliver of the bar for a side with nothing", () => {
    const none = { kills: 0, deaths: 0, assists: 0, cs: 0, gold: 0, damageToChampions: 0 };
    const [kda] = laneComparison([game({ ...none, opponent: opponent(none) })])!.rows;
    expect(kda.share).toBe(0.5);
  });
});
