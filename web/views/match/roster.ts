// What the loading stage shows of each player, decided without drawing anything.
import type { GameRoster, RosterPlayer } from "../../shell/types";

/** Phases of a game that has left champion select and not ended: the roster may be read. */
export const LOADING_PHASES = ["GameStart", "InProgress", "Reconnect"] as const;
/** Phases right after a game, while the client shows its end screen. */
export const POST_GAME_PHASES = ["PreEndOfGame", "WaitingForStats", "EndOfGame"] as const;
/** A run of this many results in a row is a streak worth a tag. */
export const STREAK_MIN = 3;

export function isLoadingPhase(phase: string | null): boolean {
  return LOADING_PHASES.some((p) => p === phase);
}

export function isPostGamePhase(phase: string | null): boolean {
  return POST_GAME_PHASES.some((p) => p === phase);
}

export type RosterTag =
  | { kind: "firstTime" }
  | { kind: "winStreak"; count: number }
  | { kind: "lossStreak"; count: number }
  | { kind: "autofilled" };

export interface RosterRow {
  player: RosterPlayer;
  /** Null without an answer; `tier` empty for an unranked player. */
  seasonGames: number | null;
  seasonRate: number | null;
  championGames: number | null;
  championRate: number | null;
  tags: RosterTag[];
}

export interface RosterTeams {
  /** The local player's team first, in the client's order. */
  allies: RosterRow[];
  enemies: RosterRow[];
}

function rate(wins: number, games: number): number | null {
  return games > 0 ? wins / games : null;
}

export function rosterTags(player: RosterPlayer): RosterTag[] {
  const tags: RosterTag[] = [];
  const { form, mastery } = player;
  // First time: the client says so twice over, with no mastery and no recent game on it.
  const noMastery = mastery !== null && mastery.level === 0 && mastery.points === 0;
  if (noMastery && (form === null || form.championGames === 0)) tags.push({ kind: "firstTime" });
  if (form && form.streak >= STREAK_MIN) tags.push({ kind: "winStreak", count: form.streak });
  if (form && form.streak <= -STREAK_MIN) tags.push({ kind: "lossStreak", count: -form.streak });
  if (player.autofilled === true) tags.push({ kind: "autofilled" });
  return tags;
}

export function rosterRow(player: RosterPlayer): RosterRow {
  const standing = player.soloDuo;
  const seasonGames = standing ? standing.wins + standing.losses : null;
  return {
    player,
    seasonGames,
    seasonRate: standing && seasonGames ? rate(standing.wins, seasonGames) : null,
    championGames: player.form ? player.form.championGames : null,
    championRate: player.form ? rate(player.form.championWins, player.form.championGames) : null,
    tags: rosterTags(player),
  };
}

/** Both teams as rows; without the local player (a spectator) the first team comes first. */
export function rosterTeams(roster: GameRoster): RosterTeams {
  const selfTeam = roster.players.find((p) => p.self)?.teamId ?? roster.players[0]?.teamId;
  const rows = roster.players.map(rosterRow);
  return {
    allies: rows.filter((r) => r.player.teamId === selfTeam),
    enemies: rows.filter((r) => r.player.teamId !== selfTeam),
  };
}
