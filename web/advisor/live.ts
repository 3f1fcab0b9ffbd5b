// The host's live game as the page receives it in `BridgeState.live`.
// Member names match the host's JSON exactly.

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
