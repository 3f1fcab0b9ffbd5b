export * from "./schemas";
export { BUILTIN_PATCH, BUILTIN_VERSION } from "./version";
export { loadAdvisorData } from "./load";
export { builtInData, loadBuiltInData } from "./builtin";
export {
  isNewerPack,
  sha256Hex,
  validatePack,
  type Digest,
  type PackLike,
  type ValidPack,
} from "./pack";
export {
  advisorDataSource,
  REFRESH_INTERVAL_MS,
  type AdvisorDataSource,
  type DataSourceDeps,
} from "./source";
export {
  BUILTIN_IMAGE_BASE,
  championImage,
  clearImageOverride,
  itemImage,
  runeImage,
  setImageOverride,
  spellImage,
} from "./images";
export { expandAliases } from "./aliases";
export { ownEntry } from "./records";
