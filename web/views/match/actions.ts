// What the match view sends to the host, and how it reads the host's answers.
import type { BuildOption, RunePageStats } from "../../advisor/types";
import type { MessageKey } from "../../i18n";
import { refusalCode, RuneImportAnswer } from "../../shell/protocol";
import type { ItemSetBlock, RunePage, RuneImportAnswer as RuneAnswer } from "../../shell/types";

export type ImportState =
  | { kind: "idle" }
  | { kind: "working" }
  | { kind: "done" }
  | { kind: "full"; name: string }
  | { kind: "error"; message: MessageKey };

export function importTitle(championName: string): string {
  return `Dravine: ${championName}`;
}

export function runePagePayload(page: RunePageStats, championName: string): RunePage {
  return {
    name: importTitle(championName),
    primaryStyleId: page.primaryStyle,
    subStyleId: page.subStyle,
    perkIds: [...page.perks, ...page.shards],
  };
}

/** Bought with the start in nearly every game: added to the starting block when missing. */
export const USUAL_CONSUMABLES: readonly number[] = [2003, 2055];

/** The most used start (as the page shows it first), then the usual consumables it lacks. */
export function startingItems(starts: readonly { items: readonly number[] }[]): number[] {
  const first = starts[0]?.items ?? [];
  return [...first, ...USUAL_CONSUMABLES.filter((id) => !first.includes(id))];
}

/**
 * The set as a shop reads it: the starting block first, then one block per build (its core items
 * and first boots, titled with the win rate the page shows) and a block of its next items.
 */
export function itemSetBlocks(
  builds: readonly BuildOption[],
  starts: readonly { items: readonly number[] }[],
  title: {
    start: string;
    core: (n: number, winRate: number | null) => string;
    next: (n: number) => string;
  },
): ItemSetBlock[] {
  const blocks: ItemSetBlock[] = [{ title: title.start, itemIds: startingItems(starts) }];
  builds.forEach((build, i) => {
    const n = i + 1;
    const core = build.core.map((item) => item.id);
    if (build.boots.length > 0) core.push(build.boots[0].id);
    blocks.push({ title: title.core(n, build.winRate), itemIds: core });
    if (build.next.length > 0) {
      blocks.push({ title: title.next(n), itemIds: build.next.map((item) => item.id) });
    }
  });
  return blocks;
}

export function importFailure(reason: unknown): MessageKey {
  switch (refusalCode(reason)) {
    case "noClient":
      return "import.noClient";
    case "notInChampSelect":
      return "import.notInSelect";
    default:
      return "import.failed";
  }
}

export function actionFailure(reason: unknown, panel: "ban" | "pick"): MessageKey {
  switch (refusalCode(reason)) {
    case "noClient":
      return "import.noClient";
    case "notYourTurn":
      return panel === "ban" ? "ban.lockWait" : "pick.lockWait";
    case "nothingHovered":
      return "pick.lockNone";
    case "notCompleted":
      return "pick.notLocked";
    default:
      return "pick.failed";
  }
}

/** The answer to `import_runes` as declared; anything else counts as a failed import. */
export function readRuneAnswer(answer: unknown): RuneAnswer | null {
  const read = RuneImportAnswer.safeParse(answer);
  return read.success ? read.data : null;
}

/**
 * The import buttons' states, each kept under the champion and the page it was made for, so a
 * state never shows on another champion's card. The client holds one page of ours: only the
 * page written last reads as imported.
 */
export interface ImportLedger {
  runes: Readonly<Record<string, ImportState>>;
  itemSets: Readonly<Record<string, ImportState>>;
}

export const emptyLedger: ImportLedger = { runes: {}, itemSets: {} };

export function runeImportKey(championId: number, page: RunePageStats): string {
  return [championId, page.primaryStyle, page.subStyle, ...page.perks, ...page.shards].join(".");
}

export function itemSetImportKey(championId: number): string {
  return String(championId);
}

export function ledgerState(
  ledger: ImportLedger,
  kind: keyof ImportLedger,
  key: string,
): ImportState {
  return ledger[kind][key] ?? { kind: "idle" };
}

export function recordImport(
  ledger: ImportLedger,
  kind: keyof ImportLedger,
  key: string,
  state: ImportState,
): ImportLedger {
  let states: Record<string, ImportState> = { ...ledger[kind], [key]: state };
  if (kind === "runes" && state.kind === "done") {
    // Our earlier page was replaced by this one.
    states = Object.fromEntries(
      Object.entries(states).filter(([k, s]) => k === key || s.kind !== "done"),
    );
  }
  if (state.kind === "idle") delete states[key];
  return { ...ledger, [kind]: states };
}
