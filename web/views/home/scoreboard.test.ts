import { describe, expect, it } from "vitest";
import type { GameDetail, GamePlayer } from "../../shell/types";
import { scoreboard, type OwnLine } from "./scoreboard";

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

const own = (championId: number, extra: Partial<OwnLine> = {}): OwnLine => ({
  championId,
  kills: 2,
  deaths: 2,
  assists: 2,
  cs: 100,
  gold: 5_000,
  win: false,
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
    const [mine, theirs] = scoreboard(detail, own(80, { kills: 7, deaths: 0, cs: 250 }));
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
    expect(scoreboard(detail, own(1))[0].lines[0]).toMatchObject({
      damageShare: 0,
      csPerMinute: 3,
    });
  });

  it("in a mirror match marks the player whose line and result the journal stored", () => {
    const detail: GameDetail = {
      gameId: 1,
      gameDuration: 1_800,
      teams: [
        { teamId: 100, win: true, players: [player(36), player(103, { kills: 9, gold: 12_000 })] },
        { teamId: 200, win: false, players: [player(103, { kills: 3, gold: 8_000 }), player(86)] },
      ],
    };
    const [mine, theirs] = scoreboard(detail, own(103, { kills: 3, gold: 8_000, win: false }));
    expect([mine.teamId, theirs.teamId]).toEqual([200, 100]);
    expect(mine.lines.map((l) => l.self)).toEqual([true, false]);
    expect(theirs.lines.map((l) => l.self)).toEqual([false, false]);
    // Nothing to tell them apart by: the first on the champion, as before.
    const [first] = scoreboard(detail, own(103, { kills: 0 }));
    expect(first.teamId).toBe(100);
  });
});
