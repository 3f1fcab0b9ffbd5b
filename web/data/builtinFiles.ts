// The built-in data set's files, in a chunk of their own: the page paints before they arrive.
// The type checker infers no type for megabytes of JSON this way, and JSON.parse reads them
// faster than a literal. The statistics come as one text per champion (see vite.config.ts).
export { default as championsText } from "./builtin/champions.json?raw";
export { default as itemsText } from "./builtin/items.json?raw";
export {
  head as statisticsHead,
  champions as statisticsTexts,
} from "./builtin/builds.json?by-champion";
