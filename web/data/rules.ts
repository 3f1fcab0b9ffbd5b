import type { RuleSet } from "./schemas";

// Stand-in until the advisor's built-in rule table lands; replaced by a re-export of it.
export const builtInRules: RuleSet = { rules: [], boots: [] };
