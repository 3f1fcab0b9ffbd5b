// What to buy next and which ability to raise, from the live game and the advice for it.
import type {
  BuildOption,
  BuildRecommendation,
  ItemRecord,
  SituationalAdvice,
  SkillOrderStats,
} from "../../advisor/types";
import { startingBuild } from "./model";

export interface NextPurchase {
  id: number;
  cost: number;
  /** Gold still to earn before it can be bought; 0 when it can be bought now. */
  missing: number;
  /** From the most used build the player follows, or the answer to the enemy team. */
  from: "build" | "situational";
}

/** The first item of a build the player does not own: its core in order, then its next items. */
function nextOfBuild(build: BuildOption): number | null {
  const core = build.core.find((item) => !item.owned);
  if (core) return core.id;
  return build.next.find((item) => !item.owned)?.id ?? null;
}

/**
 * The next item of the build the player follows (the most used one with most of its core
 * owned), else the first situational answer not owned; nothing without a known price.
 */
export function nextPurchase(
  recommendation: BuildRecommendation | null,
  advice: SituationalAdvice | null,
  items: Readonly<Record<string, ItemRecord>>,
  owned: readonly number[],
  gold: number,
): NextPurchase | null {
  const builds = advice?.status === "ok" ? advice.builds : (recommendation?.builds ?? []);
  let id: number | null = null;
  let from: NextPurchase["from"] = "build";
  if (builds.length > 0) id = nextOfBuild(builds[startingBuild(builds)]);
  if (id === null && advice?.status === "ok") {
    id = advice.items.find((item) => !owned.includes(item.id))?.id ?? null;
    from = "situational";
  }
  const record = id === null ? undefined : items[String(id)];
  if (id === null || !record) return null;
  const cost = Math.max(0, Math.round(record.cost));
  return { id, cost, missing: Math.max(0, cost - Math.floor(Math.max(0, gold))), from };
}

/** Abilities as skill orders number them: 1 Q, 2 W, 3 E, 4 R. */
export type Ability = 1 | 2 | 3 | 4;
const ULTIMATE_LEVELS = [6, 11, 16];
const MAX_POINTS = 5;

/**
 * The ability to raise at a level by the most played skill order: its own step while it lasts,
 * then the ultimate at 6, 11 and 16 and otherwise the first ability of its priority not maxed.
 */
export function abilityAtLevel(skills: readonly SkillOrderStats[], level: number): Ability | null {
  const top = skills[0];
  if (!top || !Number.isInteger(level) || level < 1 || level > 18) return null;
  const points = [0, 0, 0, 0, 0];
  let pick: number | null = null;
  for (let l = 1; l <= level; l++) {
    const fromOrder = top.order[l - 1];
    if (fromOrder !== undefined && fromOrder >= 1 && fromOrder <= 4) pick = fromOrder;
    else if (ULTIMATE_LEVELS.includes(l)) pick = 4;
    else pick = top.priority.find((a) => a >= 1 && a <= 3 && points[a] < MAX_POINTS) ?? null;
    if (pick === null) return null;
    points[pick] += 1;
  }
  return pick as Ability | null;
}

export const ABILITY_KEYS: Record<Ability, string> = { 1: "Q", 2: "W", 3: "E", 4: "R" };
