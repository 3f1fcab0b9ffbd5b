import { describe, expect, it } from "vitest";
import type { GameDetail, GamePlayer } from "../../shell/types";
import { scoreboard } from "./scoreboard";

const player = (championId: number, extra: Partial<GamePlayer> = {}): GamePlayer => ({
  championId,
  spells: [4, 14],
  kills: 2,
  deaths: 2,
  assists: 2,
  items: [0, 0, 0, 0, 0, 0, 0],
  roleBoundItem: 0,
  cs: 100,
  gold: 5_000,
  damageToChampions: 10_000,
  visionScore: 10,
  champLevel: 12,
  lane: "NONE",
  role: "NONE",
  ...extra,
});

describe("scoreboard", () => {
  it("puts the player's team first and marks the player, not the enemy on the same champion", () => {
    const detail: GameDetail = {
      gameId: 1,
      gameDuration: 1_500,
      teams: [
        { teamId: 100, win: true, players: [player(103, { gold: 20_000 }), player(36)] },
        {
          teamId: 200,
          win: false,
          players: [player(80, { kills: 7, deaths: 0, cs: 250 }), player(103, { gold: 4_000 })],
        },
      ],
    };
    const [mine, theirs] = scoreboard(detail, 80);
    expect([mine.teamId, mine.mine, theirs.teamId, theirs.mine]).toEqual([200, true, 100, false]);
    expect(mine.lines.map((l) => l.self)).toEqual([true, false]);
    expect(theirs.lines.map((l) => l.self)).toEqual([false, false]);
    expect([mine.kills, mine.deaths, mine.gold]).toEqual([9, 2, 9_000]);
    expect(mine.lines[0]).toMatchObject({ kda: 9, csPerMinute: 10, goldShare: 0.25 });
  });

  it("counts at least a minute and divides by at least 1 when nobody dealt damage", () => {
    const detail: GameDetail = {
      gameId: 1,
      gameDuration: 20,
      teams: [{ teamId: 100, win: false, players: [player(1, { damageToChampions: 0, cs: 3 })] }],
    };
    expect(scoreboard(detail, 1)[0].lines[0]).toMatchObject({ damageShare: 0, csPerMinute: 3 });
  });
});
