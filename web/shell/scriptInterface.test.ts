// The host's script interface (the JavaScript inside src/shell/script_interface.cpp) offers
// exactly the window operations and window events the protocol declares.
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { EVENTS, WINDOW_OPERATIONS } from "./protocol";

const source = readFileSync(
  new URL("../../src/shell/script_interface.cpp", import.meta.url),
  "utf8",
);

/** The member names of the object frozen as `window` in the interface. */
function windowMembers(): string[] {
  const start = source.indexOf("window: Object.freeze({");
  expect(start).toBeGreaterThan(0);
  const body = source.slice(start, source.indexOf("Object.defineProperty", start));
  return [...body.matchAll(/^\s*(\w+): function/gm)].map((m) => m[1]);
}

describe("the script interface", () => {
  it("has every declared window operation and no other", () => {
    expect(windowMembers().sort()).toEqual([...WINDOW_OPERATIONS].sort());
  });

  it("listens only to declared events", () => {
    const events = [...source.matchAll(/listen\('([a-z]+:\/\/[a-z]+)'/g)].map((m) => m[1]);
    expect(events.length).toBeGreaterThan(0);
    for (const event of events) expect(Object.keys(EVENTS)).toContain(event);
  });
});
