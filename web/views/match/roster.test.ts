import { describe, expect, it } from "vitest";
import type { RosterPlayer } from "../../shell/types";
import { isLoadingPhase, isPostGamePhase, rosterRow, rosterTags, rosterTeams } from "./roster";

function player(over: Partial<RosterPlayer> = {}): RosterPlayer {
  return {
    teamId: 100,
    championId: 103,
    position: "MIDDLE",
    riotId: "Quill#EUW",
    self: false,
    autofilled: null,
    soloDuo: { tier: "GOLD", division: "II", lp: 40, wins: 30, losses: 20 },
    mastery: { level: 5, points: 42000 },
    form: { recentGames: 20, championGames: 8, championWins: 6, streak: 1 },
    ...over,
  };
}

describe("roster rows", () => {
  it.each([
    [
      "a first-timer by mastery and recent games",
      {
        mastery: { level: 0, points: 0 },
        form: { recentGames: 20, championGames: 0, championWins: 0, streak: 0 },
      },
      ["firstTime"],
    ],
    [
      "mastery unknown is never a first time",
      { mastery: null, form: { recentGames: 20, championGames: 0, championWins: 0, streak: 0 } },
      [],
    ],
    ["recent games on it are no first time", { mastery: { level: 0, points: 0 } }, []],
    [
      "a winning streak",
      { form: { recentGames: 20, championGames: 8, championWins: 6, streak: 4 } },
      ["winStreak"],
    ],
    [
      "a losing streak",
      { form: { recentGames: 20, championGames: 8, championWins: 6, streak: -3 } },
      ["lossStreak"],
    ],
    [
      "two results are no streak",
      { form: { recentGames: 20, championGames: 8, championWins: 6, streak: 2 } },
      [],
    ],
    ["autofilled where the client says", { autofilled: true }, ["autofilled"]],
  ] as const)("tags %s", (_, over, kinds) => {
    expect(rosterTags(player(over as Partial<RosterPlayer>)).map((t) => t.kind)).toEqual(kinds);
  });

  it("rates only what was answered, and no rate without games", () => {
    expect(rosterRow(player())).toMatchObject({
      seasonGames: 50,
      seasonRate: 0.6,
      championGames: 8,
      championRate: 0.75,
    });
    const failed = rosterRow(player({ soloDuo: null, form: null, mastery: null }));
    expect(failed).toMatchObject({
      seasonGames: null,
      seasonRate: null,
      championGames: null,
      championRate: null,
      tags: [],
    });
    const unranked = rosterRow(
      player({ soloDuo: { tier: "", division: "", lp: 0, wins: 0, losses: 0 } }),
    );
    expect(unranked.seasonRate).toBeNull();
  });

  it("puts the local player's team first, whichever side it plays on", () => {
    const players = [
      player({ teamId: 100 }),
      player({ teamId: 200, self: true }),
      player({ teamId: 200 }),
    ];
    const teams = rosterTeams({ gameId: 1, queueId: 420, players });
    expect(teams.allies.map((r) => r.player.teamId)).toEqual([200, 200]);
    expect(teams.enemies).toHaveLength(1);
    const watched = rosterTeams({
      gameId: 1,
      queueId: 420,
      players: players.map((p) => ({ ...p, self: false })),
    });
    expect(watched.allies.map((r) => r.player.teamId)).toEqual([100]);
  });

  it("knows the phases of loading and of the end screen", () => {
    expect(["GameStart", "InProgress", "Reconnect"].every(isLoadingPhase)).toBe(true);
    expect(["ChampSelect", "EndOfGame", null].some(isLoadingPhase)).toBe(false);
    expect(isPostGamePhase("EndOfGame")).toBe(true);
    expect(isPostGamePhase("Lobby")).toBe(false);
  });
});
