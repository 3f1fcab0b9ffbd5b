// The built-in data set's files, each read as text when the page asks for it: in the built page,
// files of their own (see vite.config.ts); the page paints before they arrive. The statistics
// come as one text per champion.
export { default as readChampions } from "./builtin/champions.json?data-file";
export { default as readItems } from "./builtin/items.json?data-file";
export { default as readStatistics } from "./builtin/builds.json?by-champion-file";
