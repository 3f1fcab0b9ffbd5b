// Rounding and small numeric helpers shared by the advisor.

/**
 * round(x × scale) ÷ scale with halves rounded up. The product is nudged by a few units in the
 * last place first, so that a decimal half that binary floating point stores just below .5
 * (1001 ÷ 2000 × 1000 = 500.49999999999994) still rounds up as the decimal value does.
 */
function roundScaled(x: number, scale: number): number {
  const y = x * scale;
  return Math.round(y + Math.abs(y) * 8 * Number.EPSILON) / scale;
}

/** Rates and shares stored in results: three decimals. */
export function round3(x: number): number {
  return roundScaled(x, 1000);
}

/** Situational item scores: two decimals. */
export function round2(x: number): number {
  return roundScaled(x, 100);
}

/** n ÷ d, or 0 when d is not positive (a rate over no games). */
export function ratio(n: number, d: number): number {
  return d > 0 ? n / d : 0;
}

export function clamp01(x: number): number {
  return x < 0 ? 0 : x > 1 ? 1 : x;
}

/** Name ties are broken in the default string collation of the runtime. */
const collator = new Intl.Collator();
export function compareText(a: string, b: string): number {
  return collator.compare(a, b);
}
