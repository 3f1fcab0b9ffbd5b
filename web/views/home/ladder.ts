// The ranked ladder as one number line: tiers and divisions become values the chart and the LP
// changes can subtract.
import type { Translate } from "../../i18n/text";

export const TIERS = [
  "IRON",
  "BRONZE",
  "SILVER",
  "GOLD",
  "PLATINUM",
  "EMERALD",
  "DIAMOND",
  "MASTER",
  "GRANDMASTER",
  "CHALLENGER",
] as const;
export const DIVISIONS = ["IV", "III", "II", "I"] as const;

/** Where MASTER starts; the tiers above it share one line without divisions. */
export const MASTER_VALUE = 2800;
const TIER_SPAN = 400;
const DIVISION_SPAN = 100;
const MASTER_INDEX = TIERS.indexOf("MASTER");

export interface Standing {
  tier: string;
  division: string;
  lp: number;
}

function indexIn(list: readonly string[], value: string): number {
  return list.indexOf(value);
}

/** A standing's place on the ladder; a tier outside the list (or none) counts as 0. */
export function ladderValue({ tier, division, lp }: Standing): number {
  const t = indexIn(TIERS, tier);
  if (t < 0) return 0;
  if (t >= MASTER_INDEX) return MASTER_VALUE + lp;
  const d = Math.max(0, indexIn(DIVISIONS, division));
  return t * TIER_SPAN + d * DIVISION_SPAN + lp;
}

/** The tier and division a ladder value falls in: MASTER without division from 2800 on. */
export function standingAt(value: number): { tier: string; division: string } {
  if (value >= MASTER_VALUE) return { tier: "MASTER", division: "" };
  const v = Math.max(0, value);
  return {
    tier: TIERS[Math.floor(v / TIER_SPAN)],
    division: DIVISIONS[Math.floor((v % TIER_SPAN) / DIVISION_SPAN)],
  };
}

/** "Gold II", "Master", or "Unranked" for an empty tier. */
export function standingText(t: Translate, tier: string, division: string): string {
  if (tier === "") return t("rank.unranked");
  const name = t(`tier.${tier}`);
  return division === "" ? name : `${name} ${division}`;
}

/** The emblem picture of a tier of the ladder; none for an empty or unknown tier. */
export function emblemImage(tier: string): string | null {
  return indexIn(TIERS, tier) < 0 ? null : `/ranks/${tier.toLowerCase()}.webp`;
}
