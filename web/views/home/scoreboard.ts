// A whole game's scoreboard as the detail of a row shows it: the player's team first.
import type { GameDetail, GamePlayer, GameTeam, StoredMatch } from "../../shell/types";
import { kdaRatio } from "./stats";

export interface ScoreLine {
  player: GamePlayer;
  self: boolean;
  kda: number;
  csPerMinute: number;
  /** Damage and gold against the game's highest, 0 to 1. */
  damageShare: number;
  goldShare: number;
}

export interface ScoreTeam {
  teamId: number;
  win: boolean;
  mine: boolean;
  kills: number;
  deaths: number;
  assists: number;
  gold: number;
  lines: ScoreLine[];
}

function sum(players: readonly GamePlayer[], pick: (p: GamePlayer) => number): number {
  return players.reduce((s, p) => s + pick(p), 0);
}

/** What the journal stored of the player's own line in a game. */
export type OwnLine = Pick<
  StoredMatch,
  "championId" | "kills" | "deaths" | "assists" | "cs" | "gold" | "win"
>;

/**
 * The player among a game's participants: on the stored game's champion, and where both teams
 * play it (a mirror match) the one whose line and result are the stored ones.
 */
function findSelf(detail: GameDetail, own: OwnLine): GamePlayer | undefined {
  const candidates = detail.teams.flatMap((team) =>
    team.players.filter((p) => p.championId === own.championId).map((player) => ({ team, player })),
  );
  const same = candidates.find(
    ({ team, player }) =>
      team.win === own.win &&
      player.kills === own.kills &&
      player.deaths === own.deaths &&
      player.assists === own.assists &&
      player.cs === own.cs &&
      player.gold === own.gold,
  );
  return (same ?? candidates[0])?.player;
}

/** The teams of `detail`, the player's first and the player marked. */
export function scoreboard(detail: GameDetail, own: OwnLine): ScoreTeam[] {
  const players = detail.teams.flatMap((t) => t.players);
  const maxDamage = Math.max(1, ...players.map((p) => p.damageToChampions));
  const maxGold = Math.max(1, ...players.map((p) => p.gold));
  const minutes = Math.max(1, detail.gameDuration / 60);
  const self = findSelf(detail, own);
  const mine = self ? detail.teams.find((t) => t.players.includes(self)) : undefined;
  const ordered: GameTeam[] = mine
    ? [mine, ...detail.teams.filter((t) => t !== mine)]
    : detail.teams;
  return ordered.map((team) => {
    return {
      teamId: team.teamId,
      win: team.win,
      mine: team === mine,
      kills: sum(team.players, (p) => p.kills),
      deaths: sum(team.players, (p) => p.deaths),
      assists: sum(team.players, (p) => p.assists),
      gold: sum(team.players, (p) => p.gold),
      lines: team.players.map((player) => ({
        player,
        self: player === self,
        kda: kdaRatio(player.kills, player.deaths, player.assists),
        csPerMinute: player.cs / minutes,
        damageShare: player.damageToChampions / maxDamage,
        goldShare: player.gold / maxGold,
      })),
    };
  });
}
