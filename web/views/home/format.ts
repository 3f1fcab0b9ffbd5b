// Numbers, durations and dates of the home view, as the page language writes them.

const formats = new Map<string, Intl.NumberFormat | Intl.DateTimeFormat>();

function numberFormat(tag: string, key: string, options: Intl.NumberFormatOptions) {
  const id = `${tag}|${key}`;
  let format = formats.get(id) as Intl.NumberFormat | undefined;
  if (!format) {
    format = new Intl.NumberFormat(tag, options);
    formats.set(id, format);
  }
  return format;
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
  const minutes = numberFormat(tag, "int", { maximumFractionDigits: 0 });
  const two = numberFormat(tag, "two", { minimumIntegerDigits: 2, useGrouping: false });
  return `${minutes.format(Math.floor(whole / 60))}:${two.format(whole % 60)}`;
}

/** Day, short month, two-digit hour and minute ("14 Mar, 21:07"). */
export function formatDateTime(time: number, tag: string): string {
  const id = `${tag}|date`;
  let format = formats.get(id) as Intl.DateTimeFormat | undefined;
  if (!format) {
    format = new Intl.DateTimeFormat(tag, {
      day: "numeric",
      month: "short",
      hour: "2-digit",
      minute: "2-digit",
    });
    formats.set(id, format);
  }
  return format.format(time);
}
