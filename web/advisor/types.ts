// Types of the advisor engine.
// The data-set types come from the data pack schemas, the one source of truth;
// everything else here is the advisor's own result and query types.
// Only types are imported, so the advisor does not load the schema library at run time.
import type {
  AdvisorData,
  ChampionProfile,
  ItemRecord,
  Role,
  RoleStats,
  RuleSet,
} from "../data/schemas";

export type { AdvisorData, ChampionProfile, ItemRecord, Role, RoleStats, RuleSet };

import { ITEM_CATEGORIES, METRIC_NAMES, ROLES } from "../data/vocabulary";

export { ITEM_CATEGORIES, METRIC_NAMES, ROLES };

export function isRole(value: unknown): value is Role {
  return typeof value === "string" && (ROLES as readonly string[]).includes(value);
}

/** Derived from the schema types so that they follow the data engineer's definitions. */
export type Archetype = ItemRecord["archetype"];
export type ItemCategory = ItemRecord["categories"][number];
export type DamageType = ChampionProfile["damage"];
export type CoreBuild = RoleStats["builds"][number];
export type RunePageStats = RoleStats["runes"][number];
export type SpellPairStats = RoleStats["spells"][number];
export type SkillOrderStats = RoleStats["skills"][number];
export type MatchupStats = RoleStats["lanes"][string];
export type SituationalRule = RuleSet["rules"][number];
export type BootRule = RuleSet["boots"][number];
export type Statistics = NonNullable<AdvisorData["builds"]>;

// ---------------------------------------------------------------- profiles

/** Damage path: `physical`, `magic`, or none (null). */
export type DamagePath = "physical" | "magic" | null;

export type MetricName = (typeof METRIC_NAMES)[number];

export type TeamMetrics = Record<MetricName, number>;

export interface TeamProfile {
  champions: ChampionProfile[];
  metrics: TeamMetrics;
  /** Per metric, the display names of the champions that drive it, strongest first. */
  contributors: Record<MetricName, string[]>;
}

// ---------------------------------------------------------------- builds

export interface AdvisorQuery {
  gameMode?: string;
  champion: string;
  allies: string[];
  enemies: string[];
  itemIds: number[];
  position?: string;
}

export interface BuildSource {
  role: Role | null;
  buildsRole: Role | null;
  games: number;
  stats: RoleStats;
}

export interface ItemCandidates {
  archetypes: Archetype[];
  path: DamagePath;
  offPath: DamagePath;
  build: BuildSource | null;
  preferred: ItemRecord[];
  fallback: ItemRecord[];
  pickRate: (id: number) => number | null;
}

export interface BuildItem {
  id: number;
  owned: boolean;
  share?: number;
}

export interface BuildItemWithShare extends BuildItem {
  share: number;
}

export interface BuildOption {
  core: BuildItem[];
  path: "physical" | "magic" | null;
  ordered: boolean;
  next: BuildItemWithShare[];
  boots: BuildItemWithShare[];
  slots: { items: BuildItemWithShare[] }[];
  winRate: number | null;
  share: number;
}

export interface BuildSummary {
  role: Role | null;
  buildsRole: Role | null;
  games: number;
}

export interface PoolEntry {
  id: number;
  share: number;
}

export interface BootsChoice {
  bootsGames: number;
  boots: { id: number; games: number }[];
}

export interface StartingSets {
  startGames: number;
  starts: { items: number[]; games: number }[];
}

export interface JungleCompanions {
  petGames: number;
  pets: { id: number; games: number }[];
}

export interface BuildRecommendation {
  build: BuildSummary | null;
  builds: BuildOption[];
  setupGames: number;
  runes: RunePageStats[];
  spells: SpellPairStats[];
  skillGames: number;
  skills: SkillOrderStats[];
  petGames: number;
  pets: { id: number; games: number }[];
  startGames: number;
  starts: { items: number[]; games: number }[];
  bootsGames: number;
  boots: { id: number; games: number }[];
  pool: PoolEntry[];
  pathPools: { physical: PoolEntry[]; magic: PoolEntry[] } | null;
}

// ---------------------------------------------------------------- situational items

export interface LocalText {
  tr: string;
  en: string;
}

/** A rule as `rankItems` and `scoreItems` use it: situational rules, or boot rules at weight 1. */
export interface WeightedRule {
  id: string;
  /** Thresholds by metric; the first entry is the main metric. */
  when: Partial<Record<MetricName, number>>;
  categories: ItemCategory[];
  weight: number;
  reason: LocalText;
}

export interface ActiveRule {
  rule: WeightedRule;
  severity: number;
}

export interface RuleReason {
  ruleId: string;
  text: LocalText;
  champions: string[];
  share: number | null;
}

export interface ItemSuggestion {
  id: number;
  name: string;
  cost: number;
  score: number;
  reasons: RuleReason[];
}

export type PlanNoteId =
  | "enemy-engage"
  | "ally-engage"
  | "enemy-poke"
  | "ally-poke"
  | "enemy-crowd-control"
  | "ally-crowd-control"
  | "enemy-mobility"
  | "ally-mobility"
  | "enemy-burst"
  | "ally-one-sided-damage"
  | "enemy-one-sided-damage";

export interface PlanNote {
  id: PlanNoteId;
  text: LocalText;
  champions: string[];
  damage?: "physical" | "magic";
}

export type SituationalAdvice =
  | { status: "unsupported-mode"; gameMode: string }
  | { status: "unknown-champion"; champion: string }
  | { status: "no-enemies" }
  | {
      status: "ok";
      build: BuildSummary | null;
      builds: BuildOption[];
      items: ItemSuggestion[];
      boots: ItemSuggestion[];
      unanswered: RuleReason[];
      plan: PlanNote[];
    };

// ---------------------------------------------------------------- picks and bans

export type PickReasonId = "dive" | "poke" | "tanks" | "physical" | "magic" | "immobile";
export type PickBrings = "crowdControl" | "durability" | "engage" | "damage" | "poke";

export interface PickQuery {
  position: string;
  enemies: string[];
  unavailable: string[];
}

export interface PickReason {
  id: PickReasonId;
  champions: string[];
  brings: PickBrings;
}

export interface LaneEstimate {
  opponent: string;
  games: number;
  winRate: number;
  estimated: boolean;
}

export interface PickSuggestion {
  champion: string;
  pickRate: number;
  winRate: number;
  reasons: PickReason[];
  lane: LaneEstimate | null;
}

export interface BanQuery {
  position: string;
  champion?: string | null;
  unavailable: string[];
}

export interface BanSuggestion {
  champion: string;
  pickRate: number;
  winRate: number;
  counter: { games: number; winRate: number } | null;
}

export interface RankingEntry {
  champion: string;
  games: number;
  pickRate: number;
  winRate: number;
}

export interface LaneCounter {
  opponent: string;
  games: number;
  winRate: number;
}

export interface LaneCounters {
  hard: LaneCounter[];
  easy: LaneCounter[];
}
