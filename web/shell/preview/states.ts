// The fixed bridge states of preview mode (the page outside the host).
import type { BridgeState, ChampSelect, GameRoster, LivePlayer, RosterPlayer } from "../types";

export const PREVIEW_SAMPLES = [
  "select",
  "pick",
  "ban",
  "home",
  "loading",
  "game",
  "postgame",
] as const;
export type PreviewSample = (typeof PREVIEW_SAMPLES)[number];

// No client locale: a page opened in a browser follows the browser's language.
const idle: BridgeState = {
  clientConnected: true,
  clientLocale: null,
  gameflowPhase: "None",
  queueId: null,
  champSelect: null,
  liveStatus: { kind: "noGame" },
  live: null,
  lastError: null,
};

const MY_TEAM = [
  { label: "You", championId: 80, position: "top", spells: [4, 14] },
  { label: "Ally 1", championId: 64, position: "jungle", spells: [11, 4] },
  { label: "Ally 2", championId: 103, position: "middle", spells: [4, 12] },
  { label: "Ally 3", championId: 222, position: "bottom", spells: [4, 7] },
  { label: "Ally 4", championId: 111, position: "utility", spells: [4, 14] },
];
const THEIR_TEAM = [36, 254, 8, 145, 16];

function champSelect(sample: "select" | "pick" | "ban"): ChampSelect {
  const empty = sample === "ban";
  return {
    queueId: 420,
    isRankedSoloDuo: true,
    timerPhase: "BAN_PICK",
    myTeam: MY_TEAM.map((cell, cellId) => ({
      label: cell.label,
      isLocalPlayer: cellId === 0,
      cellId,
      championId: empty || (sample === "pick" && cellId === 0) ? 0 : cell.championId,
      championPickIntent: empty && cellId === 0 ? 80 : 0,
      assignedPosition: cell.position,
      spell1Id: cell.spells[0],
      spell2Id: cell.spells[1],
    })),
    theirTeam: THEIR_TEAM.map((championId, i) => ({
      cellId: 5 + i,
      championId: empty ? 0 : championId,
    })),
    myBans: empty ? [] : [157, 238, 555],
    theirBans: empty ? [] : [84, 105, 11],
    myBan: empty ? { championId: 0, inProgress: true } : null,
  };
}

function player(
  team: string,
  champion: string,
  position: string,
  itemIds: number[] = [],
  isActivePlayer = false,
): LivePlayer {
  return {
    isActivePlayer,
    team,
    champion,
    position,
    level: 9,
    kills: 0,
    deaths: 0,
    assists: 0,
    creepScore: position === "JUNGLE" ? 68 : position === "UTILITY" ? 14 : 92,
    itemIds,
    isDead: false,
  };
}

export function previewState(sample: PreviewSample): BridgeState {
  switch (sample) {
    case "home":
      return idle;
    case "loading":
      return {
        ...idle,
        gameflowPhase: "InProgress",
        queueId: 420,
        liveStatus: { kind: "loading" },
      };
    case "postgame":
      return { ...idle, gameflowPhase: "EndOfGame", queueId: 420, liveStatus: { kind: "ended" } };
    case "game":
      return {
        ...idle,
        gameflowPhase: "InProgress",
        queueId: 420,
        liveStatus: { kind: "inGame" },
        live: {
          gameTime: 872,
          gameMode: "CLASSIC",
          mapNumber: 11,
          eventCount: 12,
          activeGold: 1240,
          players: [
            player("ORDER", "Pantheon", "TOP", [6699, 1001, 1036], true),
            player("ORDER", "LeeSin", "JUNGLE"),
            player("ORDER", "Ahri", "MIDDLE"),
            player("ORDER", "Jinx", "BOTTOM"),
            player("ORDER", "Nautilus", "UTILITY"),
            player("CHAOS", "DrMundo", "TOP", [3068, 3047]),
            player("CHAOS", "Vi", "JUNGLE", [6692, 3111]),
            player("CHAOS", "Vladimir", "MIDDLE", [4633, 3020, 1052]),
            player("CHAOS", "Kaisa", "BOTTOM", [3124, 3006]),
            player("CHAOS", "Soraka", "UTILITY"),
          ],
        },
      };
    default:
      return {
        ...idle,
        gameflowPhase: "ChampSelect",
        queueId: 420,
        champSelect: champSelect(sample),
      };
  }
}

/** Who is in the sample game while it loads: a name of each kind the client sends. */
export function previewRoster(): GameRoster {
  const seat = (
    teamId: number,
    championId: number,
    position: string,
    riotId: string,
    rest: Partial<RosterPlayer> = {},
  ): RosterPlayer => ({
    teamId,
    championId,
    position,
    riotId,
    self: false,
    autofilled: null,
    soloDuo: { tier: "EMERALD", division: "III", lp: 54, wins: 61, losses: 52 },
    mastery: { level: 6, points: 48210 },
    form: { recentGames: 20, championGames: 9, championWins: 5, streak: 1 },
    ...rest,
  });
  return {
    gameId: 7100000001,
    queueId: 420,
    players: [
      seat(100, 80, "TOP", "Simulated#SIM", { self: true }),
      seat(100, 64, "JUNGLE", "Quillfeather#EUW", {
        soloDuo: { tier: "DIAMOND", division: "IV", lp: 12, wins: 88, losses: 70 },
        form: { recentGames: 20, championGames: 14, championWins: 10, streak: 5 },
      }),
      seat(100, 103, "MIDDLE", "Mossback#4410", {
        mastery: { level: 0, points: 0 },
        form: { recentGames: 20, championGames: 0, championWins: 0, streak: -1 },
      }),
      seat(100, 222, "BOTTOM", "Tidecaller#NA1", { autofilled: true }),
      seat(100, 111, "UTILITY", "Emberline#777", {
        soloDuo: { tier: "", division: "", lp: 0, wins: 0, losses: 0 },
      }),
      seat(200, 36, "TOP", "Northwind#GG", {
        form: { recentGames: 20, championGames: 6, championWins: 1, streak: -4 },
      }),
      seat(200, 254, "JUNGLE", "Saltmarsh#2031", { soloDuo: null, mastery: null, form: null }),
      seat(200, 8, "MIDDLE", "Hollowpine#OCE"),
      seat(200, 145, "BOTTOM", "Brightforge#KR1", {
        soloDuo: { tier: "PLATINUM", division: "I", lp: 97, wins: 40, losses: 38 },
      }),
      seat(200, 16, "UTILITY", "Coldharbor#9001"),
    ],
  };
}
