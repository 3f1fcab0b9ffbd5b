// Every language's catalogue against the English one, loaded the way the page loads it.
import { describe, expect, it } from "vitest";
import { en, type Catalogue } from "./catalogues/en";
import { ENGLISH, LANGUAGES } from "./languages";
import { loadLocaleChunk } from "./locales";
import { placeholderNames } from "./text";

const englishKeys = Object.keys(en).sort();

/** Languages written in a script other than the Latin one never show an English sentence. */
const NON_LATIN = new Set(["el", "ru", "ar", "ja", "ko", "th", "zh"]);

/**
 * English texts a translation may keep as they are in any language: abbreviations and names the
 * game itself leaves in English.
 */
const SAME_IN_EVERY_LANGUAGE = new Set(["CS/min", "CS", "K / D / A", "{lp} LP"]);

/** Words outside placeholders; a compound such as "Solo/Duo" is one. */
function words(text: string): number {
  return text
    .replace(/\{[A-Za-z0-9_]+\}/g, " ")
    .split(/\s+/)
    .filter((word) => /\p{L}/u.test(word)).length;
}

/**
 * A text equal to the English one is left untranslated unless it is a short label a Latin-script
 * language may share (such as "Champions" or "Bronze").
 */
function looksUntranslated(code: string, key: keyof Catalogue, text: string): boolean {
  const english = en[key];
  if (code === ENGLISH.code || text !== english || SAME_IN_EVERY_LANGUAGE.has(english))
    return false;
  return NON_LATIN.has(code) || words(english) >= 3;
}

async function catalogueOf(code: string): Promise<Readonly<Record<string, unknown>> | null> {
  if (code === ENGLISH.code) return en;
  const chunk = await loadLocaleChunk(code)?.catch(() => null);
  return chunk?.texts ?? null;
}

const sortedNames = (text: string) => placeholderNames(text).sort();

describe("catalogues", () => {
  it.each(LANGUAGES.map((l) => l.code))(
    "%s has the English keys, placeholders and a text each",
    async (code) => {
      const table = await catalogueOf(code);
      if (!table) return expect.fail(`no catalogue for ${code} (web/i18n/catalogues/${code}.ts)`);
      const keys = Object.keys(table).sort();
      expect(
        englishKeys.filter((k) => !Object.hasOwn(table, k)),
        `${code}: keys missing`,
      ).toEqual([]);
      expect(
        keys.filter((k) => !Object.hasOwn(en, k)),
        `${code}: keys not in English`,
      ).toEqual([]);
      const problems: string[] = [];
      for (const key of englishKeys as (keyof Catalogue)[]) {
        const text = table[key];
        if (typeof text !== "string" || text.trim() === "") {
          problems.push(`${key}: empty`);
          continue;
        }
        const want = sortedNames(en[key]);
        const have = sortedNames(text);
        if (want.join() !== have.join()) {
          problems.push(
            `${key}: placeholders [${have.join(", ")}] instead of [${want.join(", ")}]`,
          );
        }
        if (looksUntranslated(code, key, text)) problems.push(`${key}: same as English "${text}"`);
      }
      expect(problems, `${code}: texts to fix`).toEqual([]);
    },
  );
});
