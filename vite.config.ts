import { existsSync, readFileSync } from "node:fs";
import { basename } from "node:path";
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

// The built-in data set's files are data, not script: `file.json?data-file` is a function that
// reads the file's text. The built page fetches it as a file of its own, so a window holds only
// the text it parsed, never a script's source and its string constants beside it; the
// development server and the tests have the text inline.
// `builds.json?by-champion-file` is the statistics document as `{ head, champions }`: its members
// but the champions, and each champion's statistics as a text of its own, so the page parses a
// champion's only when it is read: a window that shows a few champions never holds the others.
const DATA_FILE = "?data-file";
const BY_CHAMPION_FILE = "?by-champion-file";

function statisticsByChampion(text: string): string {
  const { champions, ...head } = JSON.parse(text) as { champions: Record<string, unknown> };
  const texts = Object.fromEntries(
    Object.entries(champions).map(([key, stats]) => [key, JSON.stringify(stats)]),
  );
  return JSON.stringify({ head, champions: texts });
}

function dataFiles(): Plugin {
  let emits = false;
  return {
    name: "dravine-data-files",
    configResolved(config) {
      emits = config.command === "build";
    },
    load(id) {
      const query = [DATA_FILE, BY_CHAMPION_FILE].find((q) => id.endsWith(q));
      if (!query) return null;
      const file = id.slice(0, -query.length);
      this.addWatchFile(file);
      const raw = readFileSync(file, "utf8");
      const text = query === BY_CHAMPION_FILE ? statisticsByChampion(raw) : raw;
      if (!emits) return `export default async () => ${JSON.stringify(text)};\n`;
      const name = basename(file);
      const ref = this.emitFile({ type: "asset", name, source: text });
      return (
        `export default () => fetch(import.meta.ROLLUP_FILE_URL_${ref}).then((r) =>\n` +
        `  r.ok ? r.text() : Promise.reject(new Error(${JSON.stringify(name)} + ": " + r.status)));\n`
      );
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
  plugins: [react(), dataFiles(), fetchedNameSets()],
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
