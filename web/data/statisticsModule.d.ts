// The built-in data set's files, read as text (vite.config.ts): `?data-file` the file as it is,
// `?by-champion-file` the statistics as `{ head, champions }`, each champion's statistics a text.
declare module "*.json?data-file" {
  const read: () => Promise<string>;
  export default read;
}
declare module "*.json?by-champion-file" {
  const read: () => Promise<string>;
  export default read;
}
