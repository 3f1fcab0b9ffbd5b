// The fixed word lists of the data set, kept free of the schema library so that the advisor can
// use them without loading it.
export const ROLES = ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"] as const;

export const POSITIONS = ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "SUPPORT"] as const;

export const ARCHETYPES = [
  "marksman",
  "bruiser",
  "lethality",
  "attackDamage",
  "abilityPower",
  "tank",
  "support",
  "hybrid",
] as const;

export const ITEM_CATEGORIES = [
  "armor",
  "magicResist",
  "health",
  "antiHeal",
  "antiShield",
  "armorPenetration",
  "magicPenetration",
  "lethality",
  "maxHealthDamage",
  "antiCrit",
  "attackSpeedReduction",
  "tenacity",
  "spellShield",
  "stasis",
  "revive",
] as const;

export const METRIC_NAMES = [
  "physicalShare",
  "magicShare",
  "healing",
  "shielding",
  "crowdControl",
  "tanks",
  "burstThreats",
  "autoAttackers",
  "engage",
  "poke",
  "mobility",
] as const;
