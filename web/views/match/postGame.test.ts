import { describe, expect, it } from "vitest";
import type { ItemRecord } from "../../advisor/types";
import { game as sampleMatch, point } from "../home/testing";
import {
  finishedItems,
  hasScoreboardOnHome,
  justPlayed,
  lpOfGame,
  positionOfGame,
} from "./postGame";

const now = 1_781_500_000_000;

describe("the game just played", () => {
  const older = sampleMatch({ gameId: 1, gameCreation: now - 10 * 3600_000, gameDuration: 1800 });
  const recent = sampleMatch({ gameId: 2, gameCreation: now - 40 * 60_000, gameDuration: 1800 });

  it("is the game that loaded when its id is known, and nothing before the journal has it", () => {
    expect(justPlayed([older, recent], 1, now)?.gameId).toBe(1);
    expect(justPlayed([older], 2, now)).toBeNull();
  });

  it("is otherwise the newest game, only when it ended lately", () => {
    expect(justPlayed([older, recent], null, now)?.gameId).toBe(2);
    expect(justPlayed([older], null, now)).toBeNull();
    expect(justPlayed([], null, now)).toBeNull();
  });
});

describe("what the card compares", () => {
  const kinds: Record<string, ItemRecord["kind"]> = {
    "3157": "completed",
    "3020": "boots",
    "1052": "component",
    "3340": "completed",
  };
  const items = Object.fromEntries(
    Object.entries(kinds).map(([id, kind]) => [id, { id: Number(id), kind } as ItemRecord]),
  );

  it("keeps finished items and boots in slot order, without components, empty slots or the trinket", () => {
    expect(finishedItems({ items: [1052, 3157, 0, 3020, 0, 0, 3340] }, items)).toEqual([
      3157, 3020,
    ]);
  });

  it.each([
    ["MIDDLE", "SOLO", "MIDDLE"],
    ["BOTTOM", "CARRY", "BOTTOM"],
    ["BOTTOM", "SUPPORT", "UTILITY"],
    ["NONE", "NONE", ""],
  ])("reads lane %s and role %s as %s", (lane, role, position) => {
    expect(positionOfGame({ lane, role })).toBe(position);
  });

  it("offers the scoreboard on Home for ranked games only", () => {
    expect([420, 440, 450, 400].map((queueId) => hasScoreboardOnHome({ queueId }))).toEqual([
      true,
      true,
      false,
      false,
    ]);
  });
});

describe("the LP the game moved", () => {
  const played = sampleMatch({ gameId: 9, queueId: 420, gameCreation: now - 40 * 60_000 });
  const before = point({
    time: now - 3 * 3600_000,
    queue: "RANKED_SOLO_5x5",
    tier: "GOLD",
    division: "II",
    lp: 40,
  });

  it("is the change the client reported with the point logged after the game", () => {
    const after = point({ time: now - 5 * 60_000, queue: "RANKED_SOLO_5x5", lp: 58, delta: 18 });
    expect(lpOfGame([before, after], [played], played)).toBe(18);
  });

  it("is the step from the point before when the client reported none", () => {
    const after = point({
      time: now - 5 * 60_000,
      queue: "RANKED_SOLO_5x5",
      tier: "GOLD",
      division: "II",
      lp: 25,
      losses: 11,
    });
    expect(lpOfGame([before, after], [played], played)).toBe(-15);
    // A step over several games (Dravine was closed for some) is no one game's change.
    expect(lpOfGame([before, { ...after, wins: 13 }], [played], played)).toBeNull();
  });

  it("never takes a point of the other queue, and is nothing for an unranked game", () => {
    const flex = point({ time: now - 5 * 60_000, queue: "RANKED_FLEX_SR", lp: 10, delta: -12 });
    expect(lpOfGame([before, flex], [played], played)).toBeNull();
    const aram = sampleMatch({ gameId: 10, queueId: 450, gameCreation: now - 40 * 60_000 });
    expect(lpOfGame([before, flex], [aram], aram)).toBeNull();
  });
});
