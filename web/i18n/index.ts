// Texts, languages and the game's localized names. The React provider and hooks live in
// LanguageProvider.tsx so that these stay usable without React.
export { en, type Catalogue, type MessageKey } from "./catalogues/en";
export {
  ENGLISH,
  LANGUAGES,
  isLanguageCode,
  languageEntry,
  type LanguageCode,
  type LanguageEntry,
  type WritingDirection,
} from "./languages";
export {
  capsFor,
  capsForName,
  fillPlaceholders,
  placeholderNames,
  textContext,
  translator,
  turkishCaps,
  type Caps,
  type TextContext,
  type TextTable,
  type TextValues,
  type Translate,
} from "./text";
export {
  englishNames,
  nameInCaps,
  nameLookup,
  type ChampionName,
  type NameKind,
  type NameLookup,
  type NameSet,
} from "./names";
export {
  hasLocaleChunk,
  loadLocaleChunk,
  loadedLocaleChunk,
  preloadLanguage,
  type LocaleChunk,
} from "./locales";
export {
  languageSource,
  type LanguageSnapshot,
  type LanguageSource,
  type LanguageSourceDeps,
} from "./languageSource";
