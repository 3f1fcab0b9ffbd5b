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
