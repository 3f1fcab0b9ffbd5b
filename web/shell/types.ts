// The host's records as they arrive over the bridge, read from their one declaration.
import type * as z from "zod";
import type * as protocol from "./protocol";

export type TeamCell = z.infer<typeof protocol.TeamCell>;
export type EnemyCell = z.infer<typeof protocol.EnemyCell>;
export type ChampSelect = z.infer<typeof protocol.ChampSelect>;
export type LiveStatusKind = (typeof protocol.LIVE_STATUS_KINDS)[number];
export type LiveStatus = z.infer<typeof protocol.LiveStatus>;
export type LivePlayer = z.infer<typeof protocol.LivePlayer>;
export type LiveGame = z.infer<typeof protocol.LiveGame>;
export type BridgeState = z.infer<typeof protocol.BridgeState>;

// Account and match journal, as get_account, get_match_history and get_game answer.
export type TierPair = z.infer<typeof protocol.TierPair>;
export type RankedEntry = z.infer<typeof protocol.RankedEntry>;
export type LpPoint = z.infer<typeof protocol.LpPoint>;
export type AccountSummary = z.infer<typeof protocol.AccountSummary>;
export type LaneOpponent = z.infer<typeof protocol.LaneOpponent>;
export type StoredMatch = z.infer<typeof protocol.StoredMatch>;
export type GamePlayer = z.infer<typeof protocol.GamePlayer>;
export type GameTeam = z.infer<typeof protocol.GameTeam>;
export type GameDetail = z.infer<typeof protocol.GameDetail>;

// Who is in the game while it loads, as get_game_roster answers.
export type RosterStanding = z.infer<typeof protocol.RosterStanding>;
export type RosterMastery = z.infer<typeof protocol.RosterMastery>;
export type RosterForm = z.infer<typeof protocol.RosterForm>;
export type RosterPlayer = z.infer<typeof protocol.RosterPlayer>;
export type GameRoster = z.infer<typeof protocol.GameRoster>;

// What the imports send, and the data pack as it travels.
export type RunePage = z.infer<typeof protocol.RunePage>;
export type ItemSet = z.infer<typeof protocol.ItemSet>;
export type ItemSetBlock = z.infer<typeof protocol.ItemSetBlock>;
export type RuneImportAnswer = z.infer<typeof protocol.RuneImportAnswer>;
export type Pack = z.infer<typeof protocol.Pack>;
