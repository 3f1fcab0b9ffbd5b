import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { expandAliases } from "./aliases";
import { builtInData, loadBuiltInData, parsedOnRead } from "./builtin";
import { RuleSetSchema } from "./schemas";
import { BUILTIN_PATCH, BUILTIN_VERSION } from "./version";

await loadBuiltInData();

describe("builtInData", () => {
  it("is the carried data set of the built-in version, built once", async () => {
    const data = builtInData();
    expect(await loadBuiltInData()).toBe(data);
    expect(data.version).toBe(BUILTIN_VERSION);
    expect(data.builds?.patch).toBe(BUILTIN_PATCH);
    expect(Object.keys(data.champions).length).toBeGreaterThan(0);
    expect(builtInData()).toBe(data);
  });

  it("carries the built-in rule table, which passes the rule table checks", () => {
    expect(RuleSetSchema.safeParse(builtInData().rules).success).toBe(true);
    expect(builtInData().rules.rules.map((rule) => rule.id)).toContain("heavy-physical");
  });

  it("expands an owned upgraded boots id to the boots it stands for", () => {
    expect(expandAliases([3172], builtInData())).toEqual([3172, 3006]);
  });
});

describe("the statistics, parsed by champion as they are read", () => {
  it("read back as the statistics document the data set tool wrote", () => {
    const file = new URL("./builtin/builds.json", import.meta.url);
    expect(JSON.parse(JSON.stringify(builtInData().builds))).toEqual(
      JSON.parse(readFileSync(file, "utf8")),
    );
  });

  it("parse a champion when it is read, once, and leave the others as text", () => {
    const champions = parsedOnRead({ Ahri: '{"MIDDLE":{"games":3}}', Zed: "not read yet" });
    expect(Object.keys(champions)).toEqual(["Ahri", "Zed"]);
    expect(Object.hasOwn(champions, "Zed")).toBe(true);
    const ahri = champions.Ahri;
    expect(ahri).toEqual({ MIDDLE: { games: 3 } });
    expect(champions.Ahri).toBe(ahri);
    expect(() => champions.Zed).toThrow(SyntaxError);
  });
});
