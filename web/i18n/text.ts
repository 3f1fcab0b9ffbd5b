// Text lookup, placeholder filling and upper-casing for one language.
import { en } from "./catalogues/en";
import type { LanguageEntry, WritingDirection } from "./languages";

/** A language's texts by key. A table may lack keys: they fall back to English. */
export type TextTable = Readonly<Partial<Record<string, string>>>;

/** Values for placeholders, already formatted for the language. */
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

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

/** The placeholder names of a text, each once, in order of first appearance. */
export function placeholderNames(text: string): string[] {
  return [...new Set(Array.from(text.matchAll(PLACEHOLDER), (m) => m[1]))];
}

/** Fills every placeholder that has a value; one without (or with null) stays as written. */
export function fillPlaceholders(text: string, values?: TextValues): string {
  if (!values) return text;
  return text.replace(PLACEHOLDER, (whole, name: string) => {
    const value = Object.hasOwn(values, name) ? values[name] : undefined;
    return value == null ? whole : String(value);
  });
}

// Own members only: a key such as "constructor" must not find the prototype's.
function textOf(table: TextTable, key: string): string | undefined {
  const text = Object.hasOwn(table, key) ? table[key] : undefined;
  return typeof text === "string" && text !== "" ? text : undefined;
}

/** `t` over a language's table: its text, else the English text, else the key itself. */
export function translator(table: TextTable | null): Translate {
  return (key, values) => {
    const text = (table && textOf(table, key)) ?? textOf(en, key) ?? key;
    return fillPlaceholders(text, values);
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
    t: translator(table),
  };
}
