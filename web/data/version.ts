// The version of the built-in data set: game pictures, champions, items and statistics.

/** Image data version of the built-in champions and items (and of the pictures under /ddragon/). */
export const BUILTIN_VERSION = "16.13.1";
/** Game patch of the built-in statistics. */
export const BUILTIN_PATCH = "16.13";
