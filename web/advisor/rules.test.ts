import { readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { RuleSetSchema } from "../data/schemas";
import { builtInRules, checkRuleSet, duplicateRuleId } from "./rules";

it("the advisor takes only types from the schemas, so their library stays out of its run time", () => {
  // Roles, metrics and categories come from data/vocabulary, which both sides share.
  const folder = dirname(fileURLToPath(import.meta.url));
  const valueImport = /^(import|export)\s+(?!type\b)[^;]*?from\s+["']\.\.\/data\/schemas["']/m;
  const sources = readdirSync(folder).filter((f) => f.endsWith(".ts") && !f.endsWith(".test.ts"));
  expect(sources).toContain("types.ts");
  expect(sources.filter((f) => valueImport.test(readFileSync(join(folder, f), "utf8")))).toEqual(
    [],
  );
});

const placeholders = (text: string) => (text.match(/\{[a-z]+\}/gi) ?? []).sort();

describe("builtInRules", () => {
  it("holds the eight rules and three boot rules of the table, in order", () => {
    expect(builtInRules.rules.map((r) => [r.id, r.when, r.categories, r.weight])).toEqual([
      ["heavy-physical", { physicalShare: 0.65 }, ["armor"], 3],
      ["heavy-magic", { magicShare: 0.65 }, ["magicResist"], 3],
      ["healing", { healing: 4 }, ["antiHeal"], 4],
      ["shields", { shielding: 4 }, ["antiShield"], 3],
      ["tanks", { tanks: 2 }, ["maxHealthDamage", "armorPenetration", "magicPenetration"], 3],
      ["crowd-control", { crowdControl: 11 }, ["tenacity"], 3],
      ["burst", { burstThreats: 1 }, ["stasis", "revive", "spellShield"], 2],
      ["auto-attackers", { autoAttackers: 2 }, ["attackSpeedReduction", "antiCrit"], 2],
    ]);
    expect(builtInRules.boots.map((r) => [r.id, r.when, r.categories])).toEqual([
      ["boots-armor", { physicalShare: 0.6 }, ["armor"]],
      ["boots-magic", { magicShare: 0.6 }, ["magicResist"]],
      ["boots-cc", { crowdControl: 11 }, ["tenacity"]],
    ]);
  });

  it("has the English reasons of the table", () => {
    expect(
      Object.fromEntries(
        [...builtInRules.rules, ...builtInRules.boots].map((r) => [r.id, r.reason.en]),
      ),
    ).toEqual({
      "heavy-physical": "{pct}% of the enemy team's damage is physical",
      "heavy-magic": "{pct}% of the enemy team's damage is magic",
      healing: "Strong healing on the enemy team: {champions}",
      shields: "Strong shields on the enemy team: {champions}",
      tanks: "Durable champions on the enemy team: {champions}",
      "crowd-control": "Lots of crowd control on the enemy team: {champions}",
      burst: "Burst threats on the enemy team: {champions}",
      "auto-attackers": "Basic-attack damage dealers on the enemy team: {champions}",
      "boots-armor": "Enemy damage is mostly physical ({pct}%)",
      "boots-magic": "Enemy damage is mostly magic ({pct}%)",
      "boots-cc": "Lots of crowd control on the enemy team: {champions}",
    });
  });

  it("every Turkish reason has the same placeholders as the English one and differs from it", () => {
    for (const rule of [...builtInRules.rules, ...builtInRules.boots]) {
      expect(placeholders(rule.reason.tr), rule.id).toEqual(placeholders(rule.reason.en));
      expect(rule.reason.tr, rule.id).not.toBe(rule.reason.en);
    }
  });

  it("passes the checks and the data pack's rule-table schema", () => {
    expect(checkRuleSet(builtInRules)).toBe(builtInRules);
    expect(RuleSetSchema.safeParse(builtInRules).success).toBe(true);
  });
});

describe("checkRuleSet", () => {
  const base = () =>
    structuredClone(builtInRules) as unknown as {
      rules: Record<string, unknown>[];
      boots: Record<string, unknown>[];
    };

  it("a repeated id across rules and boots fails with the duplicate message", () => {
    const t = base();
    t.boots[1].id = "healing";
    expect(() => checkRuleSet(t)).toThrow('duplicate rule id "healing"');
    expect(duplicateRuleId(t as never)).toBe("healing");
  });

  it("a repeated id within the rules fails too", () => {
    const t = base();
    t.rules[3].id = "tanks";
    expect(() => checkRuleSet(t)).toThrowError(new Error('duplicate rule id "tanks"'));
  });

  const broken: [string, (t: ReturnType<typeof base>) => void][] = [
    ["no rules", (t) => (t.rules = [])],
    ["an upper-case id", (t) => (t.rules[0].id = "Heavy")],
    ["an empty id", (t) => (t.rules[0].id = "")],
    ["an empty `when`", (t) => (t.rules[0].when = {})],
    ["an unknown metric", (t) => (t.rules[0].when = { damage: 1 })],
    ["a negative threshold", (t) => (t.rules[0].when = { healing: -1 })],
    ["no categories", (t) => (t.rules[0].categories = [])],
    ["an unknown category", (t) => (t.rules[0].categories = ["mana"])],
    ["weight 0", (t) => (t.rules[0].weight = 0)],
    ["weight 6", (t) => (t.rules[0].weight = 6)],
    ["weight 2.5", (t) => (t.rules[0].weight = 2.5)],
    ["an empty English reason", (t) => (t.rules[0].reason = { tr: "x", en: "" })],
    ["no Turkish reason", (t) => (t.boots[0].reason = { en: "x" })],
  ];
  it.each(broken)("rejects %s", (_, spoil) => {
    const t = base();
    spoil(t);
    expect(() => checkRuleSet(t)).toThrow();
  });

  it("allows further members of a reason and boot rules without weight", () => {
    const t = base();
    t.rules[0].reason = { tr: "a", en: "b", de: "c" };
    expect(() => checkRuleSet(t)).not.toThrow();
  });
});
