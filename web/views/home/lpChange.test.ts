import { describe, expect, it } from "vitest";
import { lpChanges } from "./lpChange";
import { game, point } from "./testing";

const P1 = point({ time: 1_000, wins: 10, losses: 10, lp: 50 });
const P2 = point({ time: 5_000, wins: 11, losses: 10, lp: 71 });

describe("LP change of a game", () => {
  it.each([
    [
      "one win between the points gets the ladder step",
      [P1, P2],
      [game({ gameCreation: 3_000 })],
      [[1, 21]],
    ],
    [
      "a stored delta wins over the ladder step",
      [P1, { ...P2, delta: 19 }],
      [game({ gameCreation: 3_000 })],
      [[1, 19]],
    ],
    [
      "two games between give neither a change",
      [P1, P2],
      [game({ gameId: 1, gameCreation: 2_000 }), game({ gameId: 2, gameCreation: 3_000 })],
      [],
    ],
    [
      "a loss while the wins grew gets none",
      [P1, P2],
      [game({ gameCreation: 3_000, win: false })],
      [],
    ],
    [
      "a record two games apart gets none",
      [P1, { ...P2, losses: 11 }],
      [game({ gameCreation: 3_000 })],
      [],
    ],
    ["a game at a point's own time is not between", [P1, P2], [game({ gameCreation: 5_000 })], []],
    [
      "a flex game between solo points is not counted",
      [P1, P2],
      [game({ gameCreation: 3_000, queueId: 440 })],
      [],
    ],
    [
      "a remake beside the game neither takes nor blocks the change",
      [P1, P2],
      [
        game({ gameId: 1, gameCreation: 3_000 }),
        game({ gameId: 2, gameCreation: 2_000, gameDuration: 200, win: false }),
      ],
      [[1, 21]],
    ],
    [
      "a loss across a division border reads from the ladder",
      [
        point({ time: 1_000, tier: "EMERALD", division: "IV", lp: 10 }),
        point({ time: 5_000, tier: "PLATINUM", division: "I", lp: 92, losses: 11 }),
      ],
      [game({ gameCreation: 3_000, win: false })],
      [[1, -18]],
    ],
  ])("%s", (_, points, games, expected) => {
    expect([...lpChanges(points, games)]).toEqual(expected);
  });

  it("pairs each queue's points in time order, whatever order they are stored in", () => {
    const flex = (extra: Parameters<typeof point>[0]) =>
      point({ queue: "RANKED_FLEX_SR", ...extra });
    const points = [
      P2,
      flex({ time: 2_000, wins: 3, losses: 3, lp: 10 }),
      P1,
      flex({ time: 6_000, wins: 3, losses: 4, lp: 0, tier: "GOLD", division: "III", delta: -15 }),
    ];
    const games = [
      game({ gameId: 1, gameCreation: 3_000 }),
      game({ gameId: 2, gameCreation: 4_000, queueId: 440, win: false }),
    ];
    expect(lpChanges(points, games)).toEqual(
      new Map([
        [1, 21],
        [2, -15],
      ]),
    );
  });
});
