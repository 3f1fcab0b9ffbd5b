// The page's own typefaces, fetched before the first screen is drawn. Drawn first, that screen
// would wait for each face it meets and be laid out again once they arrive: on a player's first
// start that was most of the time between the script and the view.
import { languageEntry } from "../i18n/languages";

export const PAGE_FAMILIES = ['"Sora Variable"', '"Inter Variable"'] as const;

/**
 * The faces the starting language's text needs: for each family, the parts of it (by script)
 * that cover the language's own name and plain Latin. Never fails: a face that cannot be read
 * is drawn with the fallback, as it would be without this.
 */
export function preloadFonts(language: string, fonts: Pick<FontFaceSet, "load"> = document.fonts) {
  const sample = `Aa ${languageEntry(language).name}`;
  return Promise.all(
    PAGE_FAMILIES.map((family) => fonts.load(`14px ${family}`, sample).catch(() => [])),
  ).then(() => undefined);
}
