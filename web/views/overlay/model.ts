// What the overlay shows and how big its window is, decided without drawing anything.
import type {
  BuildItem,
  BuildOption,
  BuildRecommendation,
  ItemSuggestion,
  RuleReason,
  SituationalAdvice,
} from "../../advisor/types";
import { FIRST_LATER_SLOT } from "../../panels/model";

/** Situational answers shown; the panel has room for two next to the build. */
export const SHOWN_ANSWERS = 2;
/** Options shown per later build step. */
export const STEP_OPTIONS = 3;
export const MIN_WINDOW_HEIGHT = 120;
export const MAX_WINDOW_HEIGHT = 900;
/** The panel's margin on every side, inside the transparent window. */
export const PANEL_MARGIN = 6;

export interface OverlayAdvice {
  /** The answers shown, at most two. */
  answers: ItemSuggestion[];
  /** Every situational item and boots, shown or not: build options among them are marked. */
  answerIds: ReadonlySet<number>;
  unanswered: RuleReason[];
  /** No answers and no unanswered threat to explain why: say that nothing stands out. */
  noThreat: boolean;
  builds: BuildOption[];
}

/** The advice as the overlay uses it; builds come from the recommendation when advice has none. */
export function overlayAdvice(
  advice: SituationalAdvice | null,
  fallback: BuildRecommendation | null,
): OverlayAdvice {
  if (advice?.status !== "ok") {
    return {
      answers: [],
      answerIds: new Set(),
      unanswered: [],
      noThreat: true,
      builds: fallback?.builds ?? [],
    };
  }
  const all = [...advice.items, ...advice.boots];
  const answers = all.slice(0, SHOWN_ANSWERS);
  return {
    answers,
    answerIds: new Set(all.map((item) => item.id)),
    unanswered: advice.unanswered,
    noThreat: answers.length === 0 && advice.unanswered.length === 0,
    builds: advice.builds,
  };
}

function ownedCore(build: BuildOption): number {
  return build.core.filter((item) => item.owned).length;
}

/** The build the player is already on: most owned core items, the earlier build on a tie. */
export function startingBuild(builds: readonly BuildOption[]): number {
  let best = 0;
  for (let i = 1; i < builds.length; i++) {
    if (ownedCore(builds[i]) > ownedCore(builds[best])) best = i;
  }
  return best;
}

/** The build shown: the starting build moved on by the cursor, wrapping both ways. */
export function currentBuild(start: number, cursor: number, count: number): number {
  if (count <= 0) return 0;
  return (((start + cursor) % count) + count) % count;
}

/** Cursor steps: back one is forward by all the others, so the cursor never goes negative. */
export function previousStep(count: number): number {
  return Math.max(count - 1, 0);
}
export const NEXT_STEP = 1;

export function counterText(index: number, count: number): string {
  return `${index + 1}/${count}`;
}

export interface StepOption extends BuildItem {
  answer: boolean;
}

export type StepLabel = { key: "rec.boots" } | { key: "rec.slot"; n: number };

export interface BuildStep {
  label: StepLabel;
  options: StepOption[];
}

/** Options that answer the enemy first, otherwise in the build's order, cut to three. */
function stepOptions(items: readonly BuildItem[], answers: ReadonlySet<number>): StepOption[] {
  const marked = items.map((item) => ({ ...item, answer: answers.has(item.id) }));
  return [...marked.filter((o) => o.answer), ...marked.filter((o) => !o.answer)].slice(
    0,
    STEP_OPTIONS,
  );
}

/** The boots, then each later item slot numbered on from the core; empty steps left out. */
export function buildSteps(build: BuildOption, answers: ReadonlySet<number>): BuildStep[] {
  const steps: BuildStep[] = [
    { label: { key: "rec.boots" }, options: stepOptions(build.boots, answers) },
    ...build.slots.map((slot, i) => ({
      label: { key: "rec.slot" as const, n: FIRST_LATER_SLOT + i },
      options: stepOptions(slot.items, answers),
    })),
  ];
  return steps.filter((step) => step.options.length > 0);
}

/** A share under an option as a plain whole percentage ("35%"), the same in every language. */
export function shareText(share: number | undefined): string | null {
  if (share === undefined || !Number.isFinite(share)) return null;
  return `${Math.round(share * 100)}%`;
}

/** The arrows only exist with a second build, and the hint only mentions them then. */
export function hasBuildArrows(count: number): boolean {
  return count >= 2;
}

/** The window height for a panel of this height: its margins added, rounded up, then clamped. */
export function windowHeight(panelHeight: number): number {
  const wanted = Math.ceil(panelHeight + 2 * PANEL_MARGIN);
  if (!Number.isFinite(wanted)) return MIN_WINDOW_HEIGHT;
  return Math.min(Math.max(wanted, MIN_WINDOW_HEIGHT), MAX_WINDOW_HEIGHT);
}

/** A window position reported in device pixels, in logical pixels; null without a usable scale. */
export function logicalPosition(
  physical: { x: number; y: number },
  scale: number,
): { x: number; y: number } | null {
  if (!Number.isFinite(scale) || scale <= 0) return null;
  if (!Number.isFinite(physical.x) || !Number.isFinite(physical.y)) return null;
  return { x: physical.x / scale, y: physical.y / scale };
}
