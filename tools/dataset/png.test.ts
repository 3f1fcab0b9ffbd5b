import { describe, expect, it } from "vitest";
import { pngProblem } from "./png.ts";
import { solidPng } from "./testing/png.ts";

describe("pngProblem", () => {
  const icon = solidPng(64, 64);
  const damaged = Buffer.from(icon);
  damaged[45] ^= 0xff; // a byte inside the image data: its chunk's checksum no longer holds

  it.each([
    ["a 64 × 64 icon", icon, null],
    ["a 16 × 16 rune tree", solidPng(16, 16), null],
    ["a proxy's page answered with 200", Buffer.from("<html>blocked</html>"), "not a PNG"],
    ["a download cut off halfway", icon.subarray(0, icon.length - 20), "cut off before its end"],
    ["a damaged byte", damaged, "damaged IDAT chunk"],
    [
      "rows missing from the image data",
      solidPng(64, 64, 0xffffffff, 40),
      "image data of the wrong size",
    ],
    ["a tracking pixel", solidPng(1, 1), "1 × 1 pixels, not a game icon's size"],
    ["a poster", solidPng(2048, 16), "2048 × 16 pixels, not a game icon's size"],
    ["an empty answer", Buffer.alloc(0), "not a PNG"],
  ])("%s", (_, bytes, problem) => {
    expect(pngProblem(bytes)).toBe(problem);
  });
});
