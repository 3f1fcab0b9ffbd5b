// The LP chart's geometry: range, grid, point positions, hover bands and the tooltip's place.
import type { LpPoint } from "../../shell/types";
import { ladderValue, MASTER_VALUE, standingAt } from "./ladder";

export const CHART_HEIGHT = 130;
export const MARGIN = { top: 12, right: 52, bottom: 14, left: 112 } as const;
const MIN_WIDTH = 320;
const UNMEASURED_WIDTH = 640;
const STEP = 100;
const TIER_STEP = 400;
const MIN_SPAN = 200;
const TOOLTIP_WIDTH = 170;
const TOOLTIP_RISE = 70;

/** The chart's width for the area's measured width (none before the first measure). */
export function chartWidth(measured: number | null): number {
  return measured === null ? UNMEASURED_WIDTH : Math.max(MIN_WIDTH, measured);
}

export interface ChartRange {
  bottom: number;
  top: number;
}

/** Whole hundreds around the values, at least 200 high; a range reaching MASTER starts by 2700. */
export function chartRange(values: readonly number[]): ChartRange {
  let bottom = Math.floor(Math.min(...values) / STEP) * STEP;
  const top0 = Math.ceil(Math.max(...values) / STEP) * STEP;
  const top = top0 - bottom < MIN_SPAN ? bottom + MIN_SPAN : top0;
  if (top > MASTER_VALUE && bottom < MASTER_VALUE) bottom = Math.min(bottom, MASTER_VALUE - STEP);
  return { bottom, top };
}

export interface GridLine {
  value: number;
  y: number;
  /** A tier border: drawn stronger. */
  border: boolean;
  /** The standing written at the line's start: tier borders, the first and the last line. */
  label: { tier: string; division: string } | null;
}

export interface ChartDot {
  x: number;
  y: number;
  value: number;
  point: LpPoint;
}

export interface ChartLayout {
  width: number;
  plotWidth: number;
  plotHeight: number;
  range: ChartRange;
  grid: GridLine[];
  dots: ChartDot[];
  /** The polyline's points, one decimal each. */
  line: string;
  bandWidth: number;
}

function gridLines(range: ChartRange, yOf: (value: number) => number): GridLine[] {
  const values: number[] = [];
  for (let v = range.bottom; v <= range.top && v <= MASTER_VALUE; v += STEP) values.push(v);
  return values.map((value, i) => {
    const border = value % TIER_STEP === 0;
    const labelled = border || i === 0 || i === values.length - 1;
    return { value, y: yOf(value), border, label: labelled ? standingAt(value) : null };
  });
}

/** Everything the chart draws for `points` (at least one) at `width`. */
export function chartLayout(points: readonly LpPoint[], width: number): ChartLayout {
  const plotWidth = width - MARGIN.left - MARGIN.right;
  const plotHeight = CHART_HEIGHT - MARGIN.top - MARGIN.bottom;
  const values = points.map(ladderValue);
  const range = chartRange(values);
  const n = points.length;
  const yOf = (value: number) =>
    MARGIN.top + plotHeight * (1 - (value - range.bottom) / (range.top - range.bottom));
  const xOf = (i: number) => MARGIN.left + (n === 1 ? 0.5 : i / (n - 1)) * plotWidth;
  const dots = points.map((point, i) => ({
    x: xOf(i),
    y: yOf(values[i]),
    value: values[i],
    point,
  }));
  return {
    width,
    plotWidth,
    plotHeight,
    range,
    grid: gridLines(range, yOf),
    dots,
    line: dots.map((d) => `${d.x.toFixed(1)},${d.y.toFixed(1)}`).join(" "),
    bandWidth: plotWidth / Math.max(1, n - 1),
  };
}

/** The point whose band holds `x` (chart coordinates); none outside every band. */
export function bandAt(layout: Pick<ChartLayout, "dots" | "bandWidth">, x: number): number | null {
  const { dots, bandWidth } = layout;
  const first = dots[0].x;
  const nearest = dots.length === 1 ? 0 : Math.round((x - first) / bandWidth);
  const i = Math.min(dots.length - 1, Math.max(0, nearest));
  return Math.abs(x - dots[i].x) <= bandWidth / 2 ? i : null;
}

/**
 * Every dot as one path of zero-length segments, drawn as dots by round line caps: a long
 * history stays one cheap element.
 */
export function dotsPath(dots: readonly Pick<ChartDot, "x" | "y">[]): string {
  return dots.map(({ x, y }) => `M${x.toFixed(1)},${y.toFixed(1)}h0`).join("");
}

/** Where the tooltip of a dot goes: kept inside the chart's width and above the dot. */
export function tooltipPlace(dot: Pick<ChartDot, "x" | "y">, width: number) {
  return { x: Math.min(dot.x, width - TOOLTIP_WIDTH), y: Math.max(0, dot.y - TOOLTIP_RISE) };
}

/** The ladder change from the previous point to point `i`; none for the first. */
export function pointChange(dots: readonly Pick<ChartDot, "value">[], i: number): number | null {
  return i > 0 ? dots[i].value - dots[i - 1].value : null;
}
