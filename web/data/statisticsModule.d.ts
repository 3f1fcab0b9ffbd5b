// The statistics document split by champion at build time (vite.config.ts): its members but
// the champions, and each champion's statistics as JSON text.
declare module "*.json?by-champion" {
  export const head: Readonly<Record<string, unknown>>;
  export const champions: Readonly<Record<string, string>>;
}
