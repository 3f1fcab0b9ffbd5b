// The locale chunks: every language but English brings its catalogue and, where the game's data
// for it is at hand, its name set in one script resource of its own, loaded when it is chosen.
// English is part of the main script (text.ts, names.ts). A name set comes from the committed
// ones (names/) or from those the build fetched (fetched/, tools/dataset/assets.ts); where both
// exist the build reads the fetched one in place of the committed (vite.config.ts).
import type { Catalogue } from "./catalogues/en";
import { ENGLISH, isLanguageCode } from "./languages";
import type { NameSet } from "./names";

export interface LocaleChunk {
  readonly texts: Catalogue | null;
  /** Null for a language without a name set: English names stand in. */
  readonly names: NameSet | null;
}

type Import<T> = () => Promise<{ default: T }>;

// Both globs stay lazy; vite.config.ts groups each language's two files into one chunk.
const catalogueFiles = import.meta.glob<{ default: Catalogue }>([
  "./catalogues/*.ts",
  "!./catalogues/en.ts",
]);
const nameFiles = import.meta.glob<{ default: NameSet | null }>([
  "./names/*.json",
  "./fetched/*.json",
  "!./names/en.json",
  "!./fetched/en.json",
]);

function nameImport(code: string): Import<NameSet | null> | undefined {
  return (
    importOf(nameFiles, `./names/${code}.json`) ?? importOf(nameFiles, `./fetched/${code}.json`)
  );
}

function importOf<T>(files: Record<string, Import<T>>, path: string): Import<T> | undefined {
  return Object.hasOwn(files, path) ? files[path] : undefined;
}

const requests = new Map<string, Promise<LocaleChunk>>();
const arrived = new Map<string, LocaleChunk>();

/** Whether the page carries anything of its own for a language besides the English texts. */
export function hasLocaleChunk(code: string): boolean {
  return (
    code !== ENGLISH.code &&
    (importOf(catalogueFiles, `./catalogues/${code}.ts`) !== undefined ||
      nameImport(code) !== undefined)
  );
}

/**
 * Loads a language's chunk once; null when there is nothing to load (English, or a code outside
 * the list). A failed load is forgotten so that choosing the language again retries it.
 */
export function loadLocaleChunk(code: string): Promise<LocaleChunk> | null {
  if (!isLanguageCode(code) || !hasLocaleChunk(code)) return null;
  let request = requests.get(code);
  if (!request) {
    const texts = importOf(catalogueFiles, `./catalogues/${code}.ts`);
    const names = nameImport(code);
    request = Promise.all([texts?.(), names?.()]).then(
      ([textModule, nameModule]) => {
        const chunk = { texts: textModule?.default ?? null, names: nameModule?.default ?? null };
        arrived.set(code, chunk);
        return chunk;
      },
      (error: unknown) => {
        requests.delete(code);
        throw error;
      },
    );
    requests.set(code, request);
  }
  return request;
}

/** A chunk that has already arrived, for showing a language without waiting a turn. */
export function loadedLocaleChunk(code: string): LocaleChunk | undefined {
  return arrived.get(code);
}

/**
 * Loads a language ahead of showing it (for example before the first render), so that its texts
 * appear at once. Never fails: a language that cannot be loaded shows in English.
 */
export async function preloadLanguage(code: string): Promise<void> {
  await loadLocaleChunk(code)?.catch(() => undefined);
}
