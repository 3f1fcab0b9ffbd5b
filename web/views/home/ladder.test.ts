import { describe, expect, it } from "vitest";
import { translator } from "../../i18n/text";
import { emblemImage, ladderValue, standingAt, standingText } from "./ladder";

const t = translator(null);

describe("ladder", () => {
  it.each([
    ["IRON", "IV", 0, 0],
    ["GOLD", "II", 50, 1450],
    ["PLATINUM", "IV", 0, 1600],
    ["DIAMOND", "I", 99, 2799],
    ["MASTER", "", 0, 2800],
    ["GRANDMASTER", "", 412, 3212],
    ["CHALLENGER", "I", 1500, 4300],
    ["GOLD", "", 30, 1230],
    ["GOLD", "NA", 30, 1230],
    ["", "", 75, 0],
    ["WOOD", "I", 75, 0],
  ])("%s %s %i LP sits at %i", (tier, division, lp, value) => {
    expect(ladderValue({ tier, division, lp })).toBe(value);
  });

  it.each([
    [0, "IRON", "IV"],
    [1400, "GOLD", "II"],
    [1499, "GOLD", "II"],
    [1600, "PLATINUM", "IV"],
    [2799, "DIAMOND", "I"],
    [2800, "MASTER", ""],
    [4300, "MASTER", ""],
  ])("%i reads as %s %s", (value, tier, division) => {
    expect(standingAt(value)).toEqual({ tier, division });
  });

  it("writes standings with their division, MASTER without, and no tier as unranked", () => {
    expect(standingText(t, "GOLD", "II")).toBe("Gold II");
    expect(standingText(t, "MASTER", "")).toBe("Master");
    expect(standingText(t, "", "")).toBe("Unranked");
    expect([emblemImage("GOLD"), emblemImage(""), emblemImage("WOOD")]).toEqual([
      "/ranks/gold.webp",
      null,
      null,
    ]);
  });
});
