import { describe, expect, it } from "vitest";
import { rollUp, type RollUp, type RollUpAction } from "./rollUp";

function run(actions: RollUpAction<number>[]): RollUp<number>[] {
  const states: RollUp<number>[] = [];
  let state: RollUp<number> = { open: null, closing: false };
  for (const action of actions) states.push((state = rollUp(state, action)));
  return states;
}

describe("roll-up", () => {
  it("opens one entry at a time, rolls the open one up and ignores it while it rolls", () => {
    expect(
      run([
        { type: "click", key: 1 },
        { type: "click", key: 2 },
        { type: "click", key: 2 },
        { type: "click", key: 2 },
        { type: "closed" },
        { type: "closed" },
      ]),
    ).toEqual([
      { open: 1, closing: false },
      { open: 2, closing: false },
      { open: 2, closing: true },
      { open: 2, closing: true },
      { open: null, closing: false },
      { open: null, closing: false },
    ]);
  });

  it("opens another entry at once during a roll-up, which then no longer closes", () => {
    expect(
      run([
        { type: "click", key: 1 },
        { type: "click", key: 1 },
        { type: "click", key: 3 },
        { type: "closed" },
      ]),
    ).toEqual([
      { open: 1, closing: false },
      { open: 1, closing: true },
      { open: 3, closing: false },
      { open: 3, closing: false },
    ]);
  });
});
