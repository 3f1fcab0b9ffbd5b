// The built-in data set's files as text, in a chunk of their own: the page paints before they
// arrive. The type checker infers no type for megabytes of JSON this way, and JSON.parse reads
// them faster than a literal.
export { default as buildsText } from "./builtin/builds.json?raw";
export { default as championsText } from "./builtin/champions.json?raw";
export { default as itemsText } from "./builtin/items.json?raw";
