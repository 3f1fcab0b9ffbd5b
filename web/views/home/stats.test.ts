import { describe, expect, it } from "vitest";
import { averages, isRemake, totals } from "./stats";
import { game } from "./testing";

describe("remakes", () => {
  it.each([
    [299, false, true],
    [300, false, false],
    [1_800, true, true],
  ])(
    "a game of %i s (early surrender %s) is a remake: %s",
    (gameDuration, earlySurrender, remake) => {
      expect(isRemake(game({ gameDuration, earlySurrender }))).toBe(remake);
    },
  );
});

describe("summaries", () => {
  const games = [
    game({ win: true, kills: 10, deaths: 2, assists: 4, cs: 240, gameDuration: 1_800 }),
    game({ win: false, kills: 2, deaths: 6, assists: 8, cs: 180, gameDuration: 1_200 }),
    game({ win: true, kills: 0, deaths: 0, assists: 0, cs: 10, gameDuration: 299 }),
  ];

  it("adds up the counted games only", () => {
    expect(totals(games)).toEqual({
      games: 2,
      wins: 1,
      kills: 12,
      deaths: 8,
      assists: 12,
      cs: 420,
      minutes: 50,
    });
  });

  it("averages per game, the KDA over the totals and CS over the minutes", () => {
    expect(averages(totals(games))).toEqual({
      winRate: 0.5,
      kills: 6,
      deaths: 4,
      assists: 6,
      kda: 3,
      csPerMinute: 8.4,
      csPerGame: 210,
    });
  });

  it("has no averages without a counted game, and a deathless KDA divides by one", () => {
    expect(averages(totals([game({ gameDuration: 120 })]))).toBeNull();
    expect(averages(totals([game({ kills: 4, deaths: 0, assists: 5 })]))?.kda).toBe(9);
  });
});
