// The built page carries English in its entry chunk and every other language in a chunk of its
// own (catalogue and name set together), built with the project's own configuration.
import { mkdirSync, mkdtempSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build, type Rolldown } from "vite";
import { describe, expect, it } from "vitest";
import { fetchedNameSets } from "../../vite.config";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");

/** Every locale file on disk by language code, as paths relative to the repository. */
function localeFiles(): Map<string, string[]> {
  const byCode = new Map<string, string[]>();
  for (const dir of ["catalogues", "names"]) {
    for (const file of readdirSync(join(here, dir))) {
      const match = /^([a-z]+)\.(ts|json)$/.exec(file);
      if (!match) continue;
      byCode.set(match[1], [...(byCode.get(match[1]) ?? []), `web/i18n/${dir}/${file}`]);
    }
  }
  return byCode;
}

describe("bundle", () => {
  it("keeps English in the entry chunk and gives each other language one chunk", async () => {
    const work = mkdtempSync(join(tmpdir(), "dravine-bundle-"));
    const entry = join(work, "entry.ts");
    writeFileSync(
      entry,
      `import { englishNames, loadLocaleChunk, textContext, ENGLISH } from ${JSON.stringify(join(here, "index.ts"))};\n` +
        `Object.assign(globalThis, { probe: [englishNames, loadLocaleChunk, textContext(ENGLISH, null)] });\n`,
    );
    const result = (await build({
      configFile: join(root, "vite.config.ts"),
      logLevel: "silent",
      build: { write: false, outDir: join(work, "dist"), rolldownOptions: { input: entry } },
    })) as Rolldown.RolldownOutput;
    const chunks = result.output.filter((o): o is Rolldown.OutputChunk => o.type === "chunk");
    const relative = (id: string) => id.slice(root.length + 1);
    const modulesOf = (chunk: Rolldown.OutputChunk) => chunk.moduleIds.map(relative);
    const main = chunks.find((c) => c.isEntry);
    if (!main) return expect.fail("no entry chunk");

    const files = localeFiles();
    expect(files.get("en")).toEqual(["web/i18n/catalogues/en.ts", "web/i18n/names/en.json"]);
    const localeModules = (list: string[]) =>
      list.filter(
        (id) => id.startsWith("web/i18n/catalogues/") || id.startsWith("web/i18n/names/"),
      );
    expect(localeModules(modulesOf(main)).sort()).toEqual(files.get("en"));

    for (const [code, own] of files) {
      if (code === "en") continue;
      const holders = chunks.filter((c) => own.some((f) => modulesOf(c).includes(f)));
      expect(
        holders.map((c) => c.name),
        code,
      ).toEqual([code]);
      expect(localeModules(modulesOf(holders[0])).sort(), code).toEqual(own.sort());
      expect(holders[0].fileName, code).toMatch(new RegExp(`^assets/${code}-[\\w-]+\\.js$`));
      // Loaded when the language is chosen, never with the page.
      expect(main.imports, code).not.toContain(holders[0].fileName);
      expect(main.dynamicImports, code).toContain(holders[0].fileName);
    }
  }, 60_000);

  // A page folder of its own: committed English and Chinese sets, fetched English and Korean ones.
  async function buildNames(testing: boolean): Promise<Rolldown.OutputChunk[]> {
    const work = mkdtempSync(join(tmpdir(), "dravine-names-"));
    const sets = { names: ["en", "zh"], fetched: ["en", "ko"] };
    for (const [dir, codes] of Object.entries(sets)) {
      mkdirSync(join(work, "web/i18n", dir), { recursive: true });
      for (const code of codes)
        writeFileSync(join(work, "web/i18n", dir, `${code}.json`), `{"from":"${dir} ${code}"}`);
    }
    writeFileSync(
      join(work, "web/i18n/entry.ts"),
      `import en from "./names/en.json";\n` +
        `const sets = import.meta.glob(["./names/*.json", "./fetched/*.json", "!./names/en.json", "!./fetched/en.json"]);\n` +
        `Object.assign(globalThis, { probe: [en, sets] });\n`,
    );
    const result = (await build({
      configFile: false,
      root: work,
      logLevel: "silent",
      plugins: [fetchedNameSets(testing)],
      build: { write: false, rolldownOptions: { input: join(work, "web/i18n/entry.ts") } },
    })) as Rolldown.RolldownOutput;
    return result.output.filter((o): o is Rolldown.OutputChunk => o.type === "chunk");
  }

  it("reads a set the build fetched in place of the committed one, English too", async () => {
    const chunks = await buildNames(false);
    const code = chunks.map((c) => c.code).join("\n");
    expect(chunks.find((c) => c.isEntry)?.code).toContain("fetched en");
    for (const text of ["fetched ko", "names zh"]) expect(code).toContain(text);
    expect(code).not.toContain("names en");
  }, 60_000);

  it("reads only the committed sets in the tests, whatever the machine fetched", async () => {
    const code = (await buildNames(true)).map((c) => c.code).join("\n");
    expect(code).toContain("names en");
    expect(code).not.toMatch(/fetched (en|ko)/);
  }, 60_000);
});
