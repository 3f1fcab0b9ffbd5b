// @vitest-environment jsdom
// Match view benchmark: one champion-select re-render after a bridge event, when the advice's
// inputs are unchanged (a timer phase) and when an enemy pick changes them, on the built-in data.
import { createElement } from "react";
import { bench, describe } from "vitest";
import { builtInData, loadBuiltInData } from "../web/data/builtin";
import { previewState } from "../web/shell/preview/states";
import { renderInPage } from "../web/shell/testing/render";
import type { BridgeState } from "../web/shell/types";
import { MatchView } from "../web/views/match/MatchView";

await loadBuiltInData();
const data = builtInData();
const base = previewState("pick");
const select = base.champSelect!;
const view = (state: BridgeState) => createElement(MatchView, { state });
const { rerender } = renderInPage(view(base), { data });

let flip = false;
function withTimer(): BridgeState {
  flip = !flip;
  return { ...base, champSelect: { ...select, timerPhase: flip ? "BAN_PICK" : "FINALIZATION" } };
}
function withEnemy(): BridgeState {
  flip = !flip;
  const theirTeam = select.theirTeam.map((cell, i) =>
    i === 4 ? { ...cell, championId: flip ? 0 : cell.championId } : cell,
  );
  return { ...base, champSelect: { ...select, theirTeam } };
}

describe("champion select re-render", () => {
  bench("bridge event, advice unchanged", () => {
    rerender(view(withTimer()));
  });
  bench("enemy pick, advice recomputed", () => {
    rerender(view(withEnemy()));
  });
});
