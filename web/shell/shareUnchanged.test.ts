import { describe, expect, it } from "vitest";
import { shareUnchanged } from "./shareUnchanged";

describe("shareUnchanged", () => {
  const prev = {
    phase: "InProgress",
    live: {
      gameTime: 61.5,
      activeGold: 500,
      players: [
        { champion: "Ahri", itemIds: [1056, 2003] },
        { champion: "Zed", itemIds: [1036] },
      ],
    },
    champSelect: null,
  };

  it("keeps the last state whole when nothing changed", () => {
    expect(shareUnchanged(prev, structuredClone(prev))).toBe(prev);
  });

  it("keeps the unchanged parts and takes every change", () => {
    const next = structuredClone(prev);
    next.live.gameTime = 62.5;
    next.live.players[1].itemIds.push(1001);
    const shared = shareUnchanged(prev, next);
    expect(shared).toEqual(next);
    expect(shared).not.toBe(prev);
    expect(shared.live.players[0]).toBe(prev.live.players[0]);
    expect(shared.live.players[1]).not.toBe(prev.live.players[1]);
  });

  it.each([
    ["a member that appears", { ...prev, lastError: "x" }],
    ["a member that goes", { phase: "InProgress", live: prev.live }],
    ["a shorter list", { ...prev, live: { ...prev.live, players: [prev.live.players[0]] } }],
    ["null in place of an object", { ...prev, live: null }],
    ["an object in place of null", { ...prev, champSelect: { myTeam: [] } }],
  ])("never keeps the last state over %s", (_, next) => {
    const shared = shareUnchanged<unknown>(prev, structuredClone(next));
    expect(shared).toEqual(next);
    expect(shared).not.toBe(prev);
  });
});
