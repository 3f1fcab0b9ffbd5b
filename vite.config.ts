import { existsSync, readFileSync } from "node:fs";
import { defineConfig, type Plugin } from "vitest/config";
import react from "@vitejs/plugin-react";

// Every language but English is one script resource of its own, loaded when it is chosen: its
// catalogue and its name set travel together. English stays in the main chunk.
const LOCALE_FILE = /[\\/]web[\\/]i18n[\\/](?:catalogues|names|fetched)[\\/]([a-z]+)\.(?:ts|json)$/;

export function localeChunkName(moduleId: string): string | null {
  const match = LOCALE_FILE.exec(moduleId);
  return match && match[1] !== "en" ? match[1] : null;
}

// The build reads a name set it fetched (web/i18n/fetched/, written by tools/dataset/assets.ts) in
// place of the committed one of the same language, English too; the tests read the committed sets
// and none fetched, whatever the machine's build brought in.
const COMMITTED_NAMES = /([\\/]web[\\/]i18n[\\/])names([\\/][a-z]+\.json)$/;
const FETCHED_NAMES = /[\\/]web[\\/]i18n[\\/]fetched[\\/][a-z]+\.json$/;

export function fetchedNameSets(testing = process.env.VITEST !== undefined): Plugin {
  return {
    name: "dravine-fetched-name-sets",
    enforce: "pre",
    async resolveId(source, importer, options) {
      if (testing || !/names[\\/][a-z]+\.json$/.test(source)) return null;
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true });
      if (!resolved || !COMMITTED_NAMES.test(resolved.id)) return null;
      const fetched = resolved.id.replace(COMMITTED_NAMES, "$1fetched$2");
      return existsSync(fetched) ? fetched : null;
    },
    load(id) {
      return testing && FETCHED_NAMES.test(id) ? "null" : null;
    },
  };
}

// `builds.json?by-champion`: the statistics document without its champions (`head`) and each
// champion's statistics as a text of its own (`champions`), so the page parses a champion's only
// when it is read: a window that shows a few champions never holds the others.
const BY_CHAMPION = "?by-champion";

function statisticsByChampion(text: string): string {
  const { champions, ...head } = JSON.parse(text) as { champions: Record<string, unknown> };
  const texts = Object.fromEntries(
    Object.entries(champions).map(([key, stats]) => [key, JSON.stringify(stats)]),
  );
  return `export const head = ${JSON.stringify(head)};\nexport const champions = ${JSON.stringify(texts)};\n`;
}

function byChampion(): Plugin {
  return {
    name: "dravine-statistics-by-champion",
    load(id) {
      if (!id.endsWith(BY_CHAMPION)) return null;
      const file = id.slice(0, -BY_CHAMPION.length);
      this.addWatchFile(file);
      return statisticsByChampion(readFileSync(file, "utf8"));
    },
  };
}

// `make dev` starts this server with a token made for the run and hands Dravine the same one;
// the development build shows only pages that come back with it, never whatever else might
// listen on the port. Without a token the server sends none, and Dravine shows its built-in page.
const devToken = process.env.DRAVINE_DEV_TOKEN;

export default defineConfig({
  root: "web",
  base: "/",
  plugins: [react(), byChampion(), fetchedNameSets()],
  server: {
    host: "127.0.0.1",
    port: 1420,
    strictPort: true,
    headers: devToken ? { "X-Dravine-Dev-Token": devToken } : {},
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: "es2022",
    rolldownOptions: {
      output: {
        codeSplitting: {
          groups: [{ name: localeChunkName, test: (id) => localeChunkName(id) !== null }],
        },
      },
    },
  },
  test: {
    root: ".",
    include: ["web/**/*.test.{ts,tsx}", "tools/**/*.test.ts", "tests/web/**/*.test.{ts,tsx}"],
    exclude: ["node_modules", "web/dist", "build", "tests/e2e"],
    environment: "node",
    // Time is measured by the benchmarks; on a busy machine a test may take a while.
    testTimeout: 30_000,
    benchmark: { include: ["bench/**/*.bench.ts"] },
  },
});
