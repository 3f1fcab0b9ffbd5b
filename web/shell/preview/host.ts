// How preview mode answers the commands that views send: actions take 400 ms and succeed.
import { previewGameDetail, previewHistory } from "./account";
import { previewRoster } from "./states";

export const PREVIEW_ACTION_DELAY_MS = 400;

const ACTIONS = new Set(["import_runes", "import_item_set", "hover_champion", "lock_in_champion"]);

function later<T>(value: T, ms: number): Promise<T> {
  return new Promise((resolve) => setTimeout(() => resolve(value), ms));
}

export function previewInvoke(
  command: string,
  args: Record<string, unknown>,
  delayMs = PREVIEW_ACTION_DELAY_MS,
): Promise<unknown> {
  if (command === "get_game") {
    const match = previewHistory().find((m) => m.gameId === args.gameId);
    return later(match ? previewGameDetail(match) : null, delayMs);
  }
  if (command === "get_game_roster") return later(previewRoster(), delayMs);
  if (command === "import_runes") {
    return later(
      args.replace === true
        ? { status: "imported" }
        : { status: "pagesFull", pageName: "Ahri mid" },
      delayMs,
    );
  }
  if (ACTIONS.has(command)) return later(null, delayMs);
  // The sources and the data set source never ask in preview mode; anything else is a fault.
  return Promise.reject(`preview: no answer to ${command}`);
}
