// A whole game's scoreboard as the detail of a row shows it: the player's team first.
import type { GameDetail, GamePlayer, GameTeam } from "../../shell/types";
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

/** The teams of `detail`, the one with the player's champion first and its player marked. */
export function scoreboard(detail: GameDetail, championId: number): ScoreTeam[] {
  const players = detail.teams.flatMap((t) => t.players);
  const maxDamage = Math.max(1, ...players.map((p) => p.damageToChampions));
  const maxGold = Math.max(1, ...players.map((p) => p.gold));
  const minutes = Math.max(1, detail.gameDuration / 60);
  const mine = detail.teams.find((t) => t.players.some((p) => p.championId === championId));
  const ordered: GameTeam[] = mine
    ? [mine, ...detail.teams.filter((t) => t !== mine)]
    : detail.teams;
  return ordered.map((team) => {
    const self = team === mine ? team.players.find((p) => p.championId === championId) : undefined;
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
