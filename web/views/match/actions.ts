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

/** One core block per build (core items, then its first boots) and a block of its next items. */
export function itemSetBlocks(
  builds: readonly BuildOption[],
  title: {
    core: (n: number, share: number) => string;
    next: (n: number) => string;
  },
): ItemSetBlock[] {
  const blocks: ItemSetBlock[] = [];
  builds.forEach((build, i) => {
    const n = i + 1;
    const core = build.core.map((item) => item.id);
    if (build.boots.length > 0) core.push(build.boots[0].id);
    blocks.push({ title: title.core(n, build.share), itemIds: core });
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
