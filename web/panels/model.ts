// What the recommendation panels show, decided without drawing anything.
import type {
  BuildOption,
  BuildItemWithShare,
  BuildRecommendation,
  BuildSummary,
  DamagePath,
  ItemSuggestion,
  PlanNote,
  RuleReason,
  RunePageStats,
  SituationalAdvice,
} from "../advisor/types";
import type { MessageKey } from "../i18n";

/** Boots of a build column below this share are left out. */
export const BOOTS_MIN_SHARE = 0.05;
/** The three core items are 1 to 3; later slots count on from here. */
export const FIRST_LATER_SLOT = 4;
export const SKILL_KEYS = ["Q", "W", "E", "R"] as const;

/** The key letter of ability 1 to 4; anything else shows as "?". */
export function skillKey(ability: number): string {
  return SKILL_KEYS[ability - 1] ?? "?";
}

/** `games` out of `total`, or no value when there is nothing to divide by. */
export function shareOf(games: number, total: number): number | null {
  return total > 0 ? games / total : null;
}

/** A gauge's fill in whole per cent: min(fill, 1) × 100, never below 0. */
export function gaugePercent(fill: number | null | undefined): number {
  if (fill === null || fill === undefined || !Number.isFinite(fill)) return 0;
  return Math.round(Math.min(Math.max(fill, 0), 1) * 100);
}

export function pathTagKey(path: DamagePath | undefined): "skill.pathAD" | "skill.pathAP" | null {
  return path === "physical" ? "skill.pathAD" : path === "magic" ? "skill.pathAP" : null;
}

export function shownBoots(boots: readonly BuildItemWithShare[]): BuildItemWithShare[] {
  return boots.filter((boot) => boot.share >= BOOTS_MIN_SHARE);
}

export interface PathGroup {
  path: "physical" | "magic";
  builds: BuildOption[];
}

/**
 * Builds split by damage path, in the order the paths first occur, when every build has a path
 * and both paths occur; otherwise null (one grid). A build without a path is never hidden.
 */
export function pathGroups(builds: readonly BuildOption[]): PathGroup[] | null {
  const groups: PathGroup[] = [];
  for (const build of builds) {
    if (build.path === null) return null;
    let group = groups.find((g) => g.path === build.path);
    if (!group) {
      group = { path: build.path, builds: [] };
      groups.push(group);
    }
    group.builds.push(build);
  }
  return groups.length === 2 ? groups : null;
}

/** Equal items once each, in order of first appearance, with how often they occur. */
export function countedItems(ids: readonly number[]): { id: number; count: number }[] {
  const out: { id: number; count: number }[] = [];
  for (const id of ids) {
    const seen = out.find((entry) => entry.id === id);
    if (seen) seen.count++;
    else out.push({ id, count: 1 });
  }
  return out;
}

export interface RuneRow {
  keystone: number | null;
  /** The keystone's tree. */
  primaryTree: number;
  primary: number[];
  tree: number;
  secondary: number[];
  shards: number[];
}

/**
 * A rune page as drawn: the keystone, three more runes of its tree, the second tree and its two,
 * and the stat shards.
 */
export function runeRow(
  page: Pick<RunePageStats, "perks" | "primaryStyle" | "subStyle" | "shards">,
): RuneRow {
  return {
    keystone: page.perks[0] ?? null,
    primaryTree: page.primaryStyle,
    primary: page.perks.slice(1, 4),
    tree: page.subStyle,
    secondary: page.perks.slice(4, 6),
    shards: [...page.shards],
  };
}

export function hasSetup(source: BuildRecommendation): boolean {
  return (
    source.runes.length > 0 ||
    source.spells.length > 0 ||
    source.pets.length > 0 ||
    source.starts.length > 0 ||
    source.skills.length > 0
  );
}

export type RecommendationContent =
  | { kind: "message"; key: "rec.unsupported" | "rec.unknownChampion" }
  | {
      kind: "content";
      build: BuildSummary | null;
      builds: BuildOption[];
      options: ItemSuggestion[];
      unanswered: RuleReason[];
      plan: PlanNote[];
    };

/** What a recommendation block draws: the advice itself, or the fallback's builds alone. */
export function recommendationContent(
  advice: SituationalAdvice,
  fallback: BuildRecommendation | null,
): RecommendationContent {
  switch (advice.status) {
    case "unsupported-mode":
      return { kind: "message", key: "rec.unsupported" };
    case "unknown-champion":
      return { kind: "message", key: "rec.unknownChampion" };
    case "no-enemies":
      return {
        kind: "content",
        build: fallback?.build ?? null,
        builds: fallback?.builds ?? [],
        options: [],
        unanswered: [],
        plan: [],
      };
    case "ok":
      return {
        kind: "content",
        build: advice.build,
        builds: advice.builds,
        options: [...advice.items, ...advice.boots],
        unanswered: advice.unanswered,
        plan: advice.plan,
      };
  }
}

const SHARD_TEXTS: Readonly<Record<number, MessageKey>> = {
  5001: "rune.shard.5001",
  5002: "rune.shard.5002",
  5003: "rune.shard.5003",
  5005: "rune.shard.5005",
  5007: "rune.shard.5007",
  5008: "rune.shard.5008",
  5010: "rune.shard.5010",
  5011: "rune.shard.5011",
  5012: "rune.shard.5012",
  5013: "rune.shard.5013",
};

/** The stat shard's name: the game's name sets have none, so the catalogue holds them. */
export function shardTextKey(id: number): MessageKey {
  return SHARD_TEXTS[id] ?? "rune.shard";
}
