// The host's records as they arrive over the bridge.

export interface TeamCell {
  label: string;
  isLocalPlayer: boolean;
  cellId: number;
  championId: number;
  championPickIntent: number;
  assignedPosition: string | null;
  spell1Id: number | null;
  spell2Id: number | null;
}

export interface EnemyCell {
  cellId: number;
  championId: number;
}

export interface ChampSelect {
  queueId: number | null;
  isRankedSoloDuo: boolean;
  timerPhase: string | null;
  myTeam: TeamCell[];
  theirTeam: EnemyCell[];
  myBans: number[];
  theirBans: number[];
  myBan: { championId: number; inProgress: boolean } | null;
}

export type LiveStatusKind = "noGame" | "loading" | "inGame" | "ended" | "detached" | "error";
export interface LiveStatus {
  kind: LiveStatusKind;
  detail?: string;
}

export interface LivePlayer {
  isActivePlayer: boolean;
  team: string;
  champion: string;
  position: string;
  level: number;
  kills: number;
  deaths: number;
  assists: number;
  creepScore: number;
  itemIds: number[];
  isDead: boolean;
}

export interface LiveGame {
  gameTime: number;
  gameMode: string;
  mapNumber: number;
  eventCount: number;
  players: LivePlayer[];
  /** The active player's gold to spend, whole; 0 for a spectator. */
  activeGold: number;
}

export interface BridgeState {
  clientConnected: boolean;
  clientLocale: string | null;
  gameflowPhase: string | null;
  queueId: number | null;
  champSelect: ChampSelect | null;
  liveStatus: LiveStatus;
  live: LiveGame | null;
  lastError: string | null;
}

// Account and match journal, as get_account, get_match_history and get_game answer.

export type RankedQueue = "RANKED_SOLO_5x5" | "RANKED_FLEX_SR";

export interface TierPair {
  tier: string;
  division: string;
}

export interface RankedEntry {
  queue: RankedQueue | string;
  tier: string;
  division: string;
  lp: number;
  wins: number;
  losses: number;
  provisionalGamesRemaining: number;
  seasonHigh: TierPair;
  previousSeason: TierPair;
}

export interface LpPoint {
  time: number;
  queue: string;
  tier: string;
  division: string;
  lp: number;
  wins: number;
  losses: number;
  delta?: number;
}

export interface AccountSummary {
  riotId: string | null;
  ranked: RankedEntry[];
  lpHistory: LpPoint[];
}

export interface LaneOpponent {
  championId: number;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  gold: number;
  damageToChampions: number;
}

export interface StoredMatch {
  gameId: number;
  gameCreation: number;
  gameDuration: number;
  queueId: number;
  gameMode: string;
  championId: number;
  spells: number[];
  win: boolean;
  kills: number;
  deaths: number;
  assists: number;
  items: number[];
  roleBoundItem: number;
  keystone: number;
  subStyle: number;
  cs: number;
  gold: number;
  damageToChampions: number;
  visionScore: number;
  champLevel: number;
  lane: string;
  role: string;
  earlySurrender: boolean;
  opponent: LaneOpponent | null;
  opponentRule: number;
}

export interface GamePlayer {
  championId: number;
  spells: number[];
  kills: number;
  deaths: number;
  assists: number;
  items: number[];
  roleBoundItem: number;
  cs: number;
  gold: number;
  damageToChampions: number;
  visionScore: number;
  champLevel: number;
  lane: string;
  role: string;
}

export interface GameTeam {
  teamId: number;
  win: boolean;
  players: GamePlayer[];
}

export interface GameDetail {
  gameId: number;
  gameDuration: number;
  teams: GameTeam[];
}

// Who is in the game while it loads, as get_game_roster answers; a null member is one the
// client did not answer.

export interface RosterStanding {
  /** Empty: unranked this season. */
  tier: string;
  division: string;
  lp: number;
  wins: number;
  losses: number;
}

export interface RosterMastery {
  level: number;
  points: number;
}

export interface RosterForm {
  recentGames: number;
  championGames: number;
  championWins: number;
  /** Consecutive results from the newest game: wins above zero, losses below. */
  streak: number;
}

export interface RosterPlayer {
  teamId: number;
  championId: number;
  position: string;
  riotId: string | null;
  self: boolean;
  autofilled: boolean | null;
  soloDuo: RosterStanding | null;
  mastery: RosterMastery | null;
  form: RosterForm | null;
}

export interface GameRoster {
  gameId: number;
  queueId: number;
  players: RosterPlayer[];
}
