import { describe, expect, it } from "vitest";
import {
  formatDateTime,
  formatDuration,
  formatFixed,
  formatNumber,
  formatPercent,
  formatSigned,
  pluralCategory,
} from "./format";

describe("number formats", () => {
  it("writes signs always, fixed decimals and minutes with two-digit seconds", () => {
    expect([formatSigned(21, "en"), formatSigned(-18, "en"), formatSigned(0, "en")]).toEqual([
      "+21",
      "-18",
      "+0",
    ]);
    expect([formatFixed(2.4, 2, "en"), formatFixed(7.25, 1, "de")]).toEqual(["2.40", "7,3"]);
    expect([formatDuration(1_867, "en"), formatDuration(184, "en")]).toEqual(["31:07", "3:04"]);
  });

  it("writes every number of every language in Western digits, with the language's signs", () => {
    const time = Date.UTC(2026, 2, 14, 21, 7);
    for (const tag of ["ar", "th", "zh-CN", "ja", "ko", "ru", "en"]) {
      const written = [
        formatPercent(0.56, tag),
        formatNumber(12_480, tag),
        formatFixed(3.38, 2, tag),
        formatSigned(-18, tag),
        formatDuration(1_867, tag),
        formatDateTime(time, tag),
      ].join(" ");
      expect(written, tag).not.toMatch(/[\u0660-\u0669\u06f0-\u06f9\u0e50-\u0e59]/);
      expect(written, tag).toMatch(/56/);
    }
  });

  it.each([
    ["ar", [0, 1, 2, 3, 11, 100], ["zero", "one", "two", "few", "many", "other"]],
    ["ru", [1, 3, 5, 21], ["one", "few", "many", "one"]],
    ["en", [0, 1, 2], ["other", "one", "other"]],
  ] as const)("the plural forms of %s", (tag, counts, forms) => {
    expect(counts.map((n) => pluralCategory(n, tag))).toEqual(forms);
  });
});
