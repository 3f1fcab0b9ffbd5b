import { describe, expect, it } from "vitest";
import { formatDuration, formatFixed, formatSigned } from "./format";

describe("home formats", () => {
  it("writes signs always, fixed decimals and minutes with two-digit seconds", () => {
    expect([formatSigned(21, "en"), formatSigned(-18, "en"), formatSigned(0, "en")]).toEqual([
      "+21",
      "-18",
      "+0",
    ]);
    expect([formatFixed(2.4, 2, "en"), formatFixed(7.25, 1, "de")]).toEqual(["2.40", "7,3"]);
    expect([formatDuration(1_867, "en"), formatDuration(184, "en")]).toEqual(["31:07", "3:04"]);
  });
});
