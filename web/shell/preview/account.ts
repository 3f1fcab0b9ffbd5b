// The account, match history and game details of preview mode: a made-up player who climbed from
// Platinum to Emerald over the last two weeks, mostly in the top lane.
import type {
  AccountSummary,
  GameDetail,
  GamePlayer,
  LaneOpponent,
  LpPoint,
  StoredMatch,
} from "../types";
import * as protocol from "../protocol";

const MINUTE = 60_000;
const HOUR = 3_600_000;
const STEP = 19 * HOUR;
const DIVISIONS = ["IV", "III", "II", "I"];
const TIERS = ["PLATINUM", "EMERALD", "DIAMOND"];

// Fourteen wins and five losses: from PLATINUM I 41 LP to EMERALD III 70 LP.
const LP_DELTAS = [23, -18, 22, 24, 21, 23, 22, -17, 24, -19, 23, 22, 23, 24, -18, 22, 23, -18, 23];
// Points logged without the client's end-of-game notification: their change comes from the ladder.
const WITHOUT_DELTA = new Set([5, 13]);

/** The solo/duo standing after each game, oldest first; 20 points, the last one at `now`. */
export function previewLpHistory(now: number): LpPoint[] {
  let tier = 0;
  let division = 3;
  let lp = 41;
  let wins = 61;
  let losses = 55;
  const points: LpPoint[] = [];
  const push = (time: number, delta?: number) =>
    points.push({
      time,
      queue: "RANKED_SOLO_5x5",
      tier: TIERS[tier],
      division: DIVISIONS[division],
      lp,
      wins,
      losses,
      ...(delta === undefined ? {} : { delta }),
    });
  push(now - (LP_DELTAS.length + 1) * STEP);
  LP_DELTAS.forEach((delta, i) => {
    lp += delta;
    if (delta > 0) wins++;
    else losses++;
    if (lp >= 100) {
      lp -= 100;
      if (division === 3) {
        division = 0;
        tier++;
      } else division++;
    }
    push(now - (LP_DELTAS.length - 1 - i) * STEP, WITHOUT_DELTA.has(i + 1) ? undefined : delta);
  });
  return points;
}

export function previewAccount(now: number = Date.now()): AccountSummary {
  const lpHistory = previewLpHistory(now);
  const last = lpHistory[lpHistory.length - 1];
  return {
    riotId: "Dravine#EUW",
    ranked: [
      {
        queue: "RANKED_SOLO_5x5",
        tier: last.tier,
        division: last.division,
        lp: last.lp,
        wins: last.wins,
        losses: last.losses,
        provisionalGamesRemaining: 0,
        seasonHigh: { tier: "EMERALD", division: "II" },
        previousSeason: { tier: "PLATINUM", division: "I" },
      },
      {
        queue: "RANKED_FLEX_SR",
        tier: "",
        division: "",
        lp: 0,
        wins: 1,
        losses: 0,
        provisionalGamesRemaining: 4,
        seasonHigh: { tier: "", division: "" },
        previousSeason: { tier: "GOLD", division: "II" },
      },
    ],
    lpHistory,
  };
}

// ------------------------------------------------------------------ games

type Position = "TOP" | "JUNGLE" | "MIDDLE" | "BOTTOM" | "UTILITY";

interface Kit {
  items: number[];
  keystone: number;
  subStyle: number;
}

// What each champion of the sample builds, in the order the items are finished.
const KITS: Record<number, Kit> = {
  80: { items: [6699, 3047, 3071, 6694, 6333, 3036], keystone: 8010, subStyle: 8400 },
  24: { items: [3078, 3111, 3053, 3074, 6333, 3742], keystone: 8010, subStyle: 8400 },
  122: { items: [6610, 3047, 3053, 3742, 3065, 6333], keystone: 8010, subStyle: 8400 },
  875: { items: [6631, 3111, 3053, 3065, 3742, 6333], keystone: 8010, subStyle: 8400 },
  164: { items: [3078, 3047, 6333, 3053, 3074, 3026], keystone: 8437, subStyle: 8000 },
  266: { items: [6692, 3047, 6333, 3053, 3071, 3026], keystone: 8010, subStyle: 8400 },
  103: { items: [6655, 3020, 4645, 3089, 3157, 3135], keystone: 8112, subStyle: 8200 },
  3: { items: [3152, 3111, 6653, 3116, 3157, 3165], keystone: 8439, subStyle: 8100 },
  222: { items: [6672, 3031, 3094, 3036, 3072, 3046], keystone: 8008, subStyle: 8100 },
  134: { items: [6655, 3020, 4645, 3089, 3135, 3157], keystone: 8112, subStyle: 8200 },
  89: { items: [3877, 3111, 3190, 3109, 3050, 2065], keystone: 8439, subStyle: 8300 },
};

const SPELLS: Record<Position | "ARAM", [number, number]> = {
  TOP: [4, 12],
  JUNGLE: [11, 4],
  MIDDLE: [4, 14],
  BOTTOM: [4, 7],
  UTILITY: [4, 3],
  ARAM: [4, 32],
};
const TRINKETS: Record<Position | "ARAM", number> = {
  TOP: 3340,
  JUNGLE: 3340,
  MIDDLE: 3340,
  BOTTOM: 3363,
  UTILITY: 3364,
  ARAM: 0,
};

interface SampleGame {
  /** Minutes before the reference time the game started. */
  ago: number;
  queueId: number;
  championId: number;
  position: Position | "ARAM";
  minutes: number;
  seconds: number;
  win: boolean;
  kda: [number, number, number];
  cs: number;
  /** The lane opponent's champion and score; none when the search found nobody. */
  opponent?: [number, number, number, number];
  earlySurrender?: boolean;
  /** The bottom lane's boots sit in the role slot once its quest is done. */
  roleBoundItem?: number;
}

// The solo/duo games in the order played, one between each pair of LP points.
type Ranked = [number, number, number, [number, number, number], number, number?, number?];
const SOLO: Ranked[] = [
  // champion, minutes, seconds, kills/deaths/assists, cs, opponent, opponent's deaths
  [80, 28, 12, [8, 3, 6], 198, 86, 8],
  [80, 31, 40, [3, 6, 4], 176, 114, 3],
  [24, 33, 5, [7, 4, 9], 221, 122, 7],
  [80, 26, 31, [11, 2, 7], 205, 14, 9],
  [122, 29, 48, [6, 3, 5], 188, 86, 6],
  [24, 35, 22, [9, 5, 8], 243, 58, 7],
  [80, 27, 3, [7, 2, 10], 190, 36, 6],
  [875, 32, 17, [4, 7, 6], 201, 266, 4],
  [103, 30, 44, [10, 3, 12], 232, 134, 8],
  [122, 30, 9, [5, 8, 3], 187, 24, 4],
  [80, 29, 26, [9, 4, 8], 211],
  [164, 31, 2, [6, 3, 7], 209, 114, 6],
  [24, 34, 50, [8, 4, 6], 228, 875, 6],
  [80, 25, 14, [12, 3, 5], 196, 122, 10],
  [122, 28, 37, [4, 6, 5], 179, 164, 3],
  [875, 30, 21, [7, 4, 11], 203, 86, 7],
  [266, 32, 55, [8, 3, 9], 215, 58, 7],
  [24, 29, 18, [5, 7, 4], 197, 114, 4],
  [80, 31, 7, [9, 3, 7], 231, 86, 8],
];

function soloGames(): SampleGame[] {
  const games = SOLO.map(([championId, minutes, seconds, kda, cs, opponent, theirDeaths], i) => {
    const win = LP_DELTAS[i] > 0;
    // Each game starts shortly before the point it leads to.
    const ago = ((LP_DELTAS.length - 1 - i) * STEP) / MINUTE + minutes + 6;
    const game: SampleGame = {
      ago,
      queueId: 420,
      championId,
      position: championId === 103 ? "MIDDLE" : "TOP",
      minutes,
      seconds,
      win,
      kda,
      cs,
    };
    if (opponent !== undefined) {
      const [k, d, a] = kda;
      game.opponent = [opponent, Math.max(1, d + (win ? -1 : 2)), theirDeaths ?? k, a - 1];
    }
    return game;
  });
  // A remake between the 11th and 12th points: it moved no LP.
  games.push({
    ago: ((LP_DELTAS.length - 12) * STEP) / MINUTE + 150,
    queueId: 420,
    championId: 80,
    position: "TOP",
    minutes: 3,
    seconds: 24,
    win: false,
    kda: [0, 0, 0],
    cs: 14,
    earlySurrender: true,
  });
  return games;
}

const OTHER_GAMES: SampleGame[] = [
  // This season's one flex game.
  {
    ago: 3 * 24 * 60 + 190,
    queueId: 440,
    championId: 222,
    position: "BOTTOM",
    minutes: 33,
    seconds: 48,
    win: true,
    kda: [13, 4, 9],
    cs: 262,
    opponent: [145, 6, 11, 5],
    roleBoundItem: 3006,
  },
  // Last season's flex games, still in the journal.
  ...(
    [
      [44, 103, true, [9, 2, 11], 221, 238],
      [45, 3, false, [2, 6, 14], 174, 134],
      [47, 103, false, [4, 7, 6], 198, 7],
      [51, 80, true, [10, 4, 5], 204, 24],
      [52, 89, true, [1, 3, 21], 38, 412],
      [55, 103, true, [7, 3, 9], 219, 134],
    ] as const
  ).map(([days, championId, win, kda, cs, opponent], i): SampleGame => ({
    ago: days * 24 * 60 + 60 * i,
    queueId: 440,
    championId,
    position: championId === 80 ? "TOP" : championId === 89 ? "UTILITY" : "MIDDLE",
    minutes: 27 + ((i * 3) % 9),
    seconds: (17 * i + 9) % 60,
    win,
    kda: [...kda],
    cs,
    opponent: [opponent, kda[1] + (win ? 2 : -1), kda[0] - (win ? 1 : -2), kda[2] - 2],
  })),
  // The howling abyss and a normal game: kept, but not on the ranked tabs.
  {
    ago: 2 * 24 * 60 + 300,
    queueId: 450,
    championId: 222,
    position: "ARAM",
    minutes: 19,
    seconds: 41,
    win: true,
    kda: [17, 8, 24],
    cs: 64,
  },
  {
    ago: 6 * 24 * 60 + 80,
    queueId: 450,
    championId: 134,
    position: "ARAM",
    minutes: 22,
    seconds: 5,
    win: false,
    kda: [11, 10, 19],
    cs: 41,
  },
  {
    ago: 9 * 24 * 60 + 45,
    queueId: 450,
    championId: 122,
    position: "ARAM",
    minutes: 17,
    seconds: 56,
    win: true,
    kda: [14, 7, 16],
    cs: 52,
  },
  {
    ago: 11 * 24 * 60 + 400,
    queueId: 400,
    championId: 80,
    position: "TOP",
    minutes: 24,
    seconds: 33,
    win: true,
    kda: [10, 2, 6],
    cs: 176,
    opponent: [114, 5, 6, 2],
  },
];

/** Finished items for a game of this length: about one every six and a half minutes. */
function itemsFor(championId: number, minutes: number, trinket: number, role: number): number[] {
  const build = (KITS[championId]?.items ?? []).filter((id) => id !== role);
  const finished = Math.max(1, Math.min(6, Math.floor((minutes - 6) / 5.5)));
  const slots = build.slice(0, finished);
  while (slots.length < 6) slots.push(0);
  return [...slots, trinket];
}

function goldOf(kills: number, assists: number, cs: number, minutes: number): number {
  return Math.round(500 + cs * 21 + kills * 300 + assists * 140 + minutes * 122);
}

function damageOf(kills: number, assists: number, minutes: number): number {
  return Math.round(kills * 1_480 + assists * 590 + minutes * 540);
}

function opponentOf(game: SampleGame): LaneOpponent | null {
  if (!game.opponent) return null;
  const [championId, kills, deaths, assists] = game.opponent;
  const cs = Math.round(game.cs * (game.win ? 0.88 : 1.07));
  return {
    championId,
    kills,
    deaths,
    assists,
    cs,
    gold: goldOf(kills, assists, cs, game.minutes),
    damageToChampions: damageOf(kills, assists, game.minutes),
  };
}

function storedMatch(game: SampleGame, i: number, now: number): StoredMatch {
  const [kills, deaths, assists] = game.kda;
  const kit = KITS[game.championId];
  const aram = game.position === "ARAM";
  const role = game.roleBoundItem ?? 0;
  return {
    ...protocol.blankOf(protocol.StoredMatch),
    gameId: 7_400_000_000 - i * 1_731,
    gameCreation: now - Math.round(game.ago * MINUTE),
    gameDuration: game.minutes * 60 + game.seconds,
    queueId: game.queueId,
    gameMode: aram ? "ARAM" : "CLASSIC",
    championId: game.championId,
    spells: SPELLS[game.position],
    win: game.win,
    kills,
    deaths,
    assists,
    items: itemsFor(game.championId, game.minutes, TRINKETS[game.position], role),
    roleBoundItem: role,
    keystone: kit?.keystone ?? 0,
    subStyle: kit?.subStyle ?? 0,
    cs: game.cs,
    gold: goldOf(kills, assists, game.cs, game.minutes),
    damageToChampions: damageOf(kills, assists, game.minutes),
    visionScore: Math.round(game.minutes * (game.position === "UTILITY" ? 2.4 : 0.9)),
    champLevel: Math.min(18, 5 + Math.round(game.minutes / 2.6)),
    lane: aram ? "MIDDLE" : game.position === "UTILITY" ? "BOTTOM" : game.position,
    role: aram ? "DUO" : game.position === "UTILITY" ? "SUPPORT" : "SOLO",
    earlySurrender: game.earlySurrender ?? false,
    opponent: aram || game.earlySurrender ? null : opponentOf(game),
    opponentRule: aram || game.earlySurrender ? 0 : 3,
  };
}

/** About thirty games of the player, newest first, as the host stores them. */
export function previewHistory(now: number = Date.now()): StoredMatch[] {
  const games = [...soloGames(), ...OTHER_GAMES].sort((a, b) => a.ago - b.ago);
  return games.map((game, i) => storedMatch(game, i, now));
}

// ------------------------------------------------------------------ game details

const POSITIONS: Position[] = ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"];
const POOLS: Record<Position, number[][]> = {
  TOP: [
    [98, 6631, 3111, 3065, 3742],
    [14, 3111, 3742, 3065, 6333],
  ],
  JUNGLE: [
    [64, 6692, 3047, 6333, 3053],
    [254, 6610, 3111, 3053, 3742],
  ],
  MIDDLE: [
    [3, 3152, 3111, 6653, 3116],
    [8, 6653, 3020, 3116, 3089],
  ],
  BOTTOM: [
    [51, 3031, 3006, 3094, 3036],
    [145, 3124, 3006, 3085, 3115],
  ],
  UTILITY: [
    [111, 3190, 3111, 3109, 3050],
    [16, 3869, 3158, 6617, 3107],
  ],
};

// What a lane opponent outside the sample's own champions builds.
const GENERIC: Record<Position, number[]> = {
  TOP: [3078, 3047, 3053, 3742, 6333],
  JUNGLE: [6692, 3111, 6333, 3053],
  MIDDLE: [6655, 3020, 4645, 3089, 3157],
  BOTTOM: [6672, 3006, 3031, 3094, 3036],
  UTILITY: [3190, 3111, 3109, 3050],
};

// The same numbers for the same game, without a random source.
function wobble(seed: number, n: number, spread: number): number {
  const x = Math.sin(seed * 12.9898 + n * 78.233) * 43_758.5453;
  return Math.floor((x - Math.floor(x)) * spread);
}

function filler(
  match: StoredMatch,
  position: Position,
  championId: number,
  build: number[],
  n: number,
  won: boolean,
): GamePlayer {
  const minutes = match.gameDuration / 60;
  const kills = wobble(match.gameId, n, won ? 9 : 6) + (position === "UTILITY" ? 0 : 1);
  const deaths = wobble(match.gameId, n + 20, won ? 5 : 8) + 1;
  const assists = wobble(match.gameId, n + 40, 12) + (position === "UTILITY" ? 8 : 2);
  const cs =
    position === "UTILITY"
      ? 20 + wobble(match.gameId, n + 60, 30)
      : Math.round(minutes * (5.6 + wobble(match.gameId, n + 60, 25) / 10));
  const finished = Math.max(1, Math.min(4, Math.floor((minutes - 6) / 6)));
  const items = [...build.slice(0, finished)];
  while (items.length < 6) items.push(0);
  items.push(position === "UTILITY" ? 3364 : 3340);
  return {
    ...protocol.blankOf(protocol.GamePlayer),
    championId,
    spells: SPELLS[position],
    kills,
    deaths,
    assists,
    items,
    roleBoundItem: 0,
    cs,
    gold: goldOf(kills, assists, cs, minutes),
    damageToChampions: Math.round(
      damageOf(kills, assists, minutes) * (position === "UTILITY" ? 0.45 : 1),
    ),
    visionScore: Math.round(minutes * (position === "UTILITY" ? 2.3 : 0.8)),
    champLevel: Math.min(18, 4 + Math.round(minutes / 2.8)),
    lane: position === "UTILITY" ? "BOTTOM" : position,
    role: position === "UTILITY" ? "SUPPORT" : position === "BOTTOM" ? "CARRY" : "SOLO",
  };
}

function playerOf(match: StoredMatch): GamePlayer {
  return protocol.membersOf(protocol.GamePlayer, match);
}

function positionOf(match: StoredMatch): Position {
  if (match.role === "SUPPORT") return "UTILITY";
  return POSITIONS.find((p) => p === match.lane) ?? "TOP";
}

/** A made-up scoreboard around the player's own line (and the lane opponent's when known). */
export function previewGameDetail(match: StoredMatch): GameDetail {
  const mine = positionOf(match);
  const taken = new Set([match.championId, match.opponent?.championId ?? 0]);
  const team = (side: 0 | 1): GamePlayer[] => {
    const won = side === 0 ? match.win : !match.win;
    return POSITIONS.map((position, p) => {
      if (position === mine && side === 0) return playerOf(match);
      if (position === mine && match.opponent) {
        const o = match.opponent;
        const build = KITS[o.championId]?.items ?? GENERIC[position];
        const lane = filler(match, position, o.championId, build, p, won);
        return { ...lane, ...o };
      }
      const pool = POOLS[position];
      const [championId, ...build] =
        pool.find((entry, i) => i % 2 === side && !taken.has(entry[0])) ??
        pool.find((entry) => !taken.has(entry[0])) ??
        pool[side];
      taken.add(championId);
      return filler(match, position, championId, build, p + side * 5, won);
    });
  };
  return {
    gameId: match.gameId,
    gameDuration: match.gameDuration,
    teams: [
      { teamId: 100, win: match.win, players: team(0) },
      { teamId: 200, win: !match.win, players: team(1) },
    ],
  };
}
