// A full data pack checked as the page checks one it is handed (`validatePack`): the built-in
// data set's three files, each against its digest, then their schemas. `make bench` writes its
// median to build/bench/summary.json as `validate_pack_ms`.
import { readFileSync } from "node:fs";
import { bench, describe } from "vitest";
import { validatePack } from "../web/data/pack";
import { makePack } from "../web/data/testing/fixtures";

const builtIn = (name: string) =>
  JSON.parse(readFileSync(new URL(`../web/data/builtin/${name}`, import.meta.url), "utf8"));

const pack = await makePack({
  champions: builtIn("champions.json"),
  items: builtIn("items.json"),
  builds: builtIn("builds.json"),
});

describe("data pack", () => {
  bench("validatePack, the built-in data set as a pack", async () => {
    if (!(await validatePack(pack))) throw new Error("the pack was refused");
  });
});
