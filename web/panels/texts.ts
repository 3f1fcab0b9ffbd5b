// The advisor's reasons and plan notes in the page language.
import type { PlanNote, RuleReason } from "../advisor/types";
import type { NameLookup, TextContext } from "../i18n";
import { formatPercent } from "../i18n/format";
import type { BuildSummary } from "../advisor/types";

/** Champion names joined by ", ", or an em dash when there are none. */
export function championList(keys: readonly string[], names: Pick<NameLookup, "champion">): string {
  return keys.length > 0 ? keys.map((key) => names.champion(key)).join(", ") : "—";
}

// A key the catalogue lacks falls back to the advisor's own text rather than showing the key.
function keyed(
  ctx: TextContext,
  key: string,
  values: Record<string, string>,
  own: { en: string; tr: string },
) {
  const text = ctx.t(key, values);
  if (text !== key) return text;
  return ctx.lang === "tr" ? own.tr : own.en;
}

/** The most champions a team fields. */
export const TEAM_SIZE = 5;

/**
 * A reason in the page language. A share of the enemy's damage says of how many enemies it is
 * when `enemies` (those picked so far) is short of a team.
 */
export function reasonText(
  reason: RuleReason,
  ctx: TextContext,
  names: Pick<NameLookup, "champion">,
  enemies?: number,
): string {
  const text = keyed(
    ctx,
    `reason.${reason.ruleId}`,
    {
      pct: reason.share === null ? "" : formatPercent(reason.share, ctx.tag),
      champions: championList(reason.champions, names),
    },
    reason.text,
  );
  if (reason.share === null || enemies === undefined || enemies >= TEAM_SIZE) return text;
  return `${text} ${ctx.t("reason.ofPicked", { n: enemies })}`;
}

export function planText(
  note: PlanNote,
  ctx: TextContext,
  names: Pick<NameLookup, "champion">,
): string {
  const key = note.damage ? `plan.${note.id}.${note.damage}` : `plan.${note.id}`;
  return keyed(ctx, key, { champions: championList(note.champions, names) }, note.text);
}

/** The line naming the statistics behind a recommendation. */
export function sourceLine(build: BuildSummary | null, ctx: TextContext): string {
  if (!build) return ctx.t("rec.noData");
  return ctx.t("rec.source", {
    role: build.role ? ctx.t(`role.${build.role}`) : ctx.t("rec.sourceAllRoles"),
    games: build.games,
  });
}
