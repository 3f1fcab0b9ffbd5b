// Text lookup, placeholder filling and upper-casing for one language.
import { en } from "./catalogues/en";
import { formatNumber, pluralCategory } from "./format";
import type { LanguageEntry, WritingDirection } from "./languages";

/** A language's texts by key. A table may lack keys: they fall back to English. */
export type TextTable = Readonly<Partial<Record<string, string>>>;

/** Values for placeholders: texts already formatted for the language, or counts. */
export type TextValues = Readonly<Record<string, string | number | null | undefined>>;

export type Translate = (key: string, values?: TextValues) => string;
export type Caps = (text: string) => string;

/** What every view receives: the current language and its text functions. */
export interface TextContext {
  readonly lang: string;
  readonly tag: string;
  readonly riotLocale: string;
  readonly dir: WritingDirection;
  readonly caps: Caps;
  readonly t: Translate;
}

/**
 * A placeholder, `{name}`, or a count's forms in the language's plural rules:
 * `{name, plural, one {# game} other {# games}}`, where "#" is the count and `=0 {…}` an exact
 * count. Forms hold no braces.
 */
const PLACEHOLDER =
  /\{([A-Za-z0-9_]+)(?:, plural,((?:\s*(?:=\d+|zero|one|two|few|many|other)\s*\{[^{}]*\})+)\s*)?\}/g;
const FORM = /(=\d+|zero|one|two|few|many|other)\s*\{([^{}]*)\}/g;

/** The placeholder names of a text, each once, in order of first appearance. */
export function placeholderNames(text: string): string[] {
  return [...new Set(Array.from(text.matchAll(PLACEHOLDER), (m) => m[1]))];
}

/** The form for a count: its exact one, else its plural category's, else "other". */
function pluralForm(forms: string, value: string | number, tag: string): string {
  const byName = new Map(Array.from(forms.matchAll(FORM), (m) => [m[1], m[2]] as const));
  // A count given already written has no category: its "other" form.
  const form =
    typeof value === "number"
      ? (byName.get(`=${value}`) ?? byName.get(pluralCategory(value, tag)))
      : undefined;
  const count = typeof value === "number" ? formatNumber(value, tag) : value;
  return (form ?? byName.get("other") ?? "#").replaceAll("#", count);
}

/**
 * Fills every placeholder that has a value; one without (or with null) stays as written. A
 * count's forms follow the plural rules of `tag`.
 */
export function fillPlaceholders(text: string, values?: TextValues, tag = "en"): string {
  return text.replace(PLACEHOLDER, (whole, name: string, forms: string | undefined) => {
    const value = values && Object.hasOwn(values, name) ? values[name] : undefined;
    // Without its value a count stays a placeholder, in its "other" form.
    if (value == null) return forms === undefined ? whole : pluralForm(forms, `{${name}}`, tag);
    if (forms !== undefined) return pluralForm(forms, value, tag);
    // A whole number given as it is is written in the language's format.
    return typeof value === "number" && Number.isInteger(value)
      ? formatNumber(value, tag)
      : String(value);
  });
}

// Own members only: a key such as "constructor" must not find the prototype's.
function textOf(table: TextTable, key: string): string | undefined {
  const text = Object.hasOwn(table, key) ? table[key] : undefined;
  return typeof text === "string" && text !== "" ? text : undefined;
}

/** `t` over a language's table: its text, else the English text, else the key itself. */
export function translator(table: TextTable | null, tag = "en"): Translate {
  return (key, values) => {
    const own = table ? textOf(table, key) : undefined;
    // The English text falls back with English plural rules.
    if (own !== undefined) return fillPlaceholders(own, values, tag);
    return fillPlaceholders(textOf(en, key) ?? key, values, "en");
  };
}

// English words that Turkish texts borrow: Turkish upper-casing would dot their i.
const BORROWED_WORDS: readonly (readonly [string, string])[] = [
  ["BUİLD", "BUILD"],
  ["CLİENT", "CLIENT"],
  ["SHİFT", "SHIFT"],
  ["WİNDOWS", "WINDOWS"],
  ["ONLİNE", "ONLINE"],
];

/**
 * Turkish labels drawn in capitals are upper-cased here rather than by style, which would not
 * know that "i" becomes "İ".
 */
export function turkishCaps(text: string): string {
  let upper = text.toLocaleUpperCase("tr");
  for (const [dotted, borrowed] of BORROWED_WORDS) upper = upper.replaceAll(dotted, borrowed);
  return upper;
}

// Other languages upper-case by style; the text stays as it is.
const unchanged: Caps = (text) => text;

// Languages whose capitals the page writes itself, the style being off for them.
const OWN_CAPS: Readonly<Record<string, Caps>> = { tr: turkishCaps };

export function capsFor(code: string): Caps {
  return Object.hasOwn(OWN_CAPS, code) ? OWN_CAPS[code] : unchanged;
}

/**
 * Capitals for an English name that stands in for the language's own: where the page writes the
 * language's capitals itself, the root rules (English has no dotted capital I); elsewhere the
 * style's, as for every other text.
 */
export function capsForName(code: string): Caps {
  return Object.hasOwn(OWN_CAPS, code) ? (text) => text.toUpperCase() : unchanged;
}

/** The text context of a language; `table` null (not loaded, or none) means English texts. */
export function textContext(language: LanguageEntry, table: TextTable | null): TextContext {
  return {
    lang: language.code,
    tag: language.tag,
    riotLocale: language.riot,
    dir: language.dir,
    caps: capsFor(language.code),
    t: translator(table, language.tag),
  };
}
