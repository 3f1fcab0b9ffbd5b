// Small records for the home view's tests, on the declaration's blank records. Never imported
// by the page.
import * as protocol from "../../shell/protocol";
import type { LpPoint, StoredMatch } from "../../shell/types";

export function game(extra: Partial<StoredMatch> = {}): StoredMatch {
  return {
    ...protocol.blankOf(protocol.StoredMatch),
    gameId: 1,
    gameCreation: 0,
    gameDuration: 1_800,
    queueId: 420,
    gameMode: "CLASSIC",
    championId: 103,
    spells: [4, 14],
    win: true,
    kills: 5,
    deaths: 2,
    assists: 7,
    items: [1055, 0, 0, 0, 0, 0, 3340],
    roleBoundItem: 0,
    keystone: 8112,
    subStyle: 8200,
    cs: 210,
    gold: 11_000,
    damageToChampions: 20_000,
    visionScore: 20,
    champLevel: 16,
    lane: "MIDDLE",
    role: "SOLO",
    earlySurrender: false,
    opponent: null,
    opponentRule: 3,
    ...extra,
  };
}

export function point(extra: Partial<LpPoint> = {}): LpPoint {
  return {
    ...protocol.blankOf(protocol.LpPoint),
    time: 0,
    queue: "RANKED_SOLO_5x5",
    tier: "GOLD",
    division: "II",
    lp: 50,
    wins: 10,
    losses: 10,
    ...extra,
  };
}
