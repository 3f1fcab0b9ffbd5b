import { describe, expect, it } from "vitest";
import type { PlanNote, RuleReason } from "../advisor/types";
import { languageEntry, textContext as contextOf } from "../i18n";

const textContext = (code: string) => contextOf(languageEntry(code), null);
import { planText, reasonText, sourceLine } from "./texts";

const names = {
  champion: (key: string) => ({ DrMundo: "Dr. Mundo", Soraka: "Soraka" })[key] ?? key,
};

function reason(extra: Partial<RuleReason>): RuleReason {
  return {
    ruleId: "heavy-physical",
    text: { en: "own text", tr: "kendi metni" },
    champions: [],
    share: null,
    ...extra,
  };
}

describe("reason and plan texts", () => {
  it.each([
    ["en", /^72% of the enemy team's damage is physical$/],
    ["fr", /^72\s% of the enemy team's damage is physical$/],
    ["tr", /^%72 of the enemy team's damage is physical$/],
  ])("fills the share as a percentage of the language (%s)", (lang, text) => {
    expect(reasonText(reason({ share: 0.72 }), textContext(lang), names)).toMatch(text);
  });

  it.each([
    [
      2,
      reason({ share: 1 }),
      "100% of the enemy team's damage is physical (2 of 5 enemies picked)",
    ],
    [5, reason({ share: 1 }), "100% of the enemy team's damage is physical"],
    [undefined, reason({ share: 1 }), "100% of the enemy team's damage is physical"],
    [
      2,
      reason({ ruleId: "healing", champions: ["Soraka"] }),
      "Strong healing on the enemy team: Soraka",
    ],
  ])("with %s enemies picked a share says of how many it is", (enemies, r, text) => {
    expect(reasonText(r, textContext("en"), names, enemies)).toBe(text);
  });

  it("names the champions, or an em dash without any", () => {
    const en = textContext("en");
    expect(
      reasonText(reason({ ruleId: "healing", champions: ["DrMundo", "Soraka"] }), en, names),
    ).toBe("Strong healing on the enemy team: Dr. Mundo, Soraka");
    expect(reasonText(reason({ ruleId: "healing" }), en, names)).toBe(
      "Strong healing on the enemy team: —",
    );
  });

  it("falls back to the advisor's own text for a rule the catalogue does not know", () => {
    expect(reasonText(reason({ ruleId: "new-rule" }), textContext("en"), names)).toBe("own text");
    expect(reasonText(reason({ ruleId: "new-rule" }), textContext("tr"), names)).toBe(
      "kendi metni",
    );
  });

  it("keys one-sided damage notes by their damage type", () => {
    const note: PlanNote = {
      id: "enemy-one-sided-damage",
      damage: "magic",
      champions: [],
      text: { en: "", tr: "" },
    };
    expect(planText(note, textContext("en"), names)).toBe(
      "The enemy team's damage is almost entirely magic.",
    );
    const named: PlanNote = {
      id: "enemy-engage",
      champions: ["DrMundo"],
      text: { en: "", tr: "" },
    };
    expect(planText(named, textContext("en"), names)).toBe(
      "The enemy team is stronger at starting fights (Dr. Mundo).",
    );
  });

  it("names the statistics behind the builds", () => {
    const en = textContext("en");
    expect(sourceLine({ role: "UTILITY", buildsRole: "UTILITY", games: 12480 }, en)).toBe(
      "Builds: Support, 12,480 games (EUW, Emerald+)",
    );
    expect(sourceLine({ role: null, buildsRole: "TOP", games: 40 }, en)).toBe(
      "Builds: all roles, 40 games (EUW, Emerald+)",
    );
    expect(sourceLine(null, en)).toBe(en.t("rec.noData"));
  });
});
