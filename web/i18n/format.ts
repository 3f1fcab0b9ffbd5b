// Numbers, durations and dates as the page language writes them: the page's one way, through
// Intl. Every language writes Western digits, as the game does and as the page's own numbers
// (places, levels, steps) are drawn, whichever digits the engine would pick for it.

const formats = new Map<string, Intl.NumberFormat | Intl.DateTimeFormat | Intl.PluralRules>();

/** The language's tag with the Latin digits asked for. */
export function numberLocale(tag: string): string {
  return tag.includes("-u-") ? tag : `${tag}-u-nu-latn`;
}

function cached<T extends Intl.NumberFormat | Intl.DateTimeFormat | Intl.PluralRules>(
  tag: string,
  key: string,
  make: (locale: string) => T,
): T {
  const id = `${tag}|${key}`;
  let format = formats.get(id) as T | undefined;
  if (!format) {
    format = make(numberLocale(tag));
    formats.set(id, format);
  }
  return format;
}

function numberFormat(tag: string, key: string, options: Intl.NumberFormatOptions) {
  return cached(tag, key, (locale) => new Intl.NumberFormat(locale, options));
}

/** A share (0.72) as a whole percentage in the language's format ("72%", "72 %", "%72"). */
export function formatPercent(share: number, tag: string): string {
  return numberFormat(tag, "percent", { style: "percent", maximumFractionDigits: 0 }).format(share);
}

/** A count or cost in the language's format ("12,480"). */
export function formatNumber(value: number, tag: string): string {
  return numberFormat(tag, "int", { maximumFractionDigits: 0 }).format(value);
}

/** A value with exactly `digits` decimals ("2.40"). */
export function formatFixed(value: number, digits: number, tag: string): string {
  return numberFormat(tag, `fixed${digits}`, {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
  }).format(value);
}

/** A whole number with its sign always written ("+21", "−18", "+0"). */
export function formatSigned(value: number, tag: string): string {
  return numberFormat(tag, "signed", { signDisplay: "always", maximumFractionDigits: 0 }).format(
    Math.round(value),
  );
}

/** A game's length as minutes, ":" and two-digit seconds ("31:05"). */
export function formatDuration(seconds: number, tag: string): string {
  const whole = Math.max(0, Math.floor(seconds));
  const two = numberFormat(tag, "two", { minimumIntegerDigits: 2, useGrouping: false });
  return `${formatNumber(Math.floor(whole / 60), tag)}:${two.format(whole % 60)}`;
}

/** Day, short month, two-digit hour and minute ("14 Mar, 21:07"). */
export function formatDateTime(time: number, tag: string): string {
  return cached(
    tag,
    "date",
    (locale) =>
      new Intl.DateTimeFormat(locale, {
        day: "numeric",
        month: "short",
        hour: "2-digit",
        minute: "2-digit",
      }),
  ).format(time);
}

/** The language's plural form of a count: "one", "two", "few", "many" or "other". */
export function pluralCategory(count: number, tag: string): Intl.LDMLPluralRule {
  return cached(tag, "plural", (locale) => new Intl.PluralRules(locale)).select(count);
}
