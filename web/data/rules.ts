// The rule table is the advisor's; packs never carry one, so every data set gets this one.
export { builtInRules } from "../advisor/rules";
