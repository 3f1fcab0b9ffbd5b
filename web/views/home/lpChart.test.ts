import { describe, expect, it } from "vitest";
import {
  bandAt,
  chartLayout,
  chartRange,
  chartWidth,
  dotsPath,
  pointChange,
  tooltipPlace,
} from "./lpChart";
import { point } from "./testing";

describe("chart range", () => {
  it.each([
    [[1440, 1460], 1400, 1600],
    [[1450], 1400, 1600],
    [[1400, 1800], 1400, 1800],
    [[1380, 1820], 1300, 1900],
    [[2750, 2910], 2700, 3000],
    [[2850, 3400], 2800, 3400],
    [[0, 40], 0, 200],
  ])("%j runs from %i to %i", (values, bottom, top) => {
    expect(chartRange(values)).toEqual({ bottom, top });
  });

  it("is 640 wide until measured, then the area's width but never under 320", () => {
    expect([chartWidth(null), chartWidth(200), chartWidth(733)]).toEqual([640, 320, 733]);
  });
});

describe("chart layout", () => {
  const grid = (points: ReturnType<typeof point>[]) =>
    chartLayout(points, 640).grid.map((g) => [g.value, g.border, g.label]);

  it("widens GOLD II 40-60 to 1400-1600 and labels the first line and the tier border", () => {
    expect(grid([point({ lp: 40 }), point({ lp: 60 }), point({ lp: 52 })])).toEqual([
      [1400, false, { tier: "GOLD", division: "II" }],
      [1500, false, null],
      [1600, true, { tier: "PLATINUM", division: "IV" }],
    ]);
  });

  it("stops the grid at MASTER, which is labelled without a division", () => {
    const points = [
      point({ tier: "DIAMOND", division: "I", lp: 80 }),
      point({ tier: "MASTER", division: "", lp: 250 }),
    ];
    expect(chartLayout(points, 640).range).toEqual({ bottom: 2700, top: 3100 });
    expect(grid(points)).toEqual([
      [2700, false, { tier: "DIAMOND", division: "I" }],
      [2800, true, { tier: "MASTER", division: "" }],
    ]);
  });

  it("spreads the points over the plot, one decimal in the line, and bands one step wide", () => {
    const layout = chartLayout([point({ lp: 0 }), point({ lp: 100 }), point({ lp: 200 })], 500);
    // Plot: x 112 to 448, y 12 to 116 for 1400 to 1600.
    expect(layout.dots.map((d) => [d.x, d.y])).toEqual([
      [112, 116],
      [280, 64],
      [448, 12],
    ]);
    expect(layout.line).toBe("112.0,116.0 280.0,64.0 448.0,12.0");
    expect(layout.bandWidth).toBe(168);
    expect(pointChange(layout.dots, 0)).toBeNull();
    expect(pointChange(layout.dots, 2)).toBe(100);
  });

  it.each([
    [27, null],
    [28, 0],
    [195, 0],
    [197, 1],
    [448, 2],
    [532, 2],
    [533, null],
  ])("finds the band of x = %i: point %s", (x, band) => {
    const layout = chartLayout([point({ lp: 0 }), point({ lp: 100 }), point({ lp: 200 })], 500);
    // Bands 168 wide around 112, 280 and 448: the first starts at 28, the last ends at 532.
    expect(bandAt(layout, x)).toBe(band);
  });

  it("puts a single point in the middle with one band over the whole plot", () => {
    const layout = chartLayout([point({ lp: 50 })], 640);
    expect(layout.dots[0].x).toBe(112 + 476 / 2);
    expect(layout.bandWidth).toBe(476);
    expect([bandAt(layout, 113), bandAt(layout, 587), bandAt(layout, 589)]).toEqual([0, 0, null]);
  });

  it("draws every dot as a zero-length segment of one path", () => {
    expect(
      dotsPath([
        { x: 10, y: 20 },
        { x: 30.25, y: 4 },
      ]),
    ).toBe("M10.0,20.0h0M30.3,4.0h0");
  });

  it("keeps the tooltip inside the chart", () => {
    expect(tooltipPlace({ x: 600, y: 40 }, 640)).toEqual({ x: 470, y: 0 });
    expect(tooltipPlace({ x: 200, y: 100 }, 640)).toEqual({ x: 200, y: 30 });
  });
});
