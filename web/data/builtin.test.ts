import { describe, expect, it } from "vitest";
import { expandAliases } from "./aliases";
import { builtInData, loadBuiltInData } from "./builtin";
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
