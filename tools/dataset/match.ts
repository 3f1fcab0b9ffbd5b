// Match records in the shape of the public match data (a match and its timeline), reduced to the
// members the statistics read.

export interface StatPerks {
  defense: number;
  flex: number;
  offense: number;
}

export interface PerkStyle {
  description: "primaryStyle" | "subStyle";
  style: number;
  selections: { perk: number }[];
}

export interface Participant {
  participantId: number;
  puuid: string;
  teamId: number;
  championId: number;
  championName: string;
  teamPosition: string;
  win: boolean;
  item0: number;
  item1: number;
  item2: number;
  item3: number;
  item4: number;
  item5: number;
  item6: number;
  summoner1Id: number;
  summoner2Id: number;
  /** Set on every player of a remade game. */
  gameEndedInEarlySurrender?: boolean;
  perks?: { statPerks: StatPerks; styles: PerkStyle[] };
}

export interface MatchDto {
  metadata: { matchId: string; participants: string[] };
  info: {
    gameVersion: string;
    queueId: number;
    mapId: number;
    gameMode: string;
    platformId: string;
    gameDuration: number;
    participants: Participant[];
    teams: { teamId: number; win: boolean }[];
  };
}

export type TimelineEvent =
  | {
      type: "ITEM_PURCHASED" | "ITEM_SOLD" | "ITEM_DESTROYED";
      timestamp: number;
      participantId: number;
      itemId: number;
    }
  | {
      type: "ITEM_UNDO";
      timestamp: number;
      participantId: number;
      beforeId: number;
      afterId: number;
      goldGain: number;
    }
  | {
      type: "SKILL_LEVEL_UP";
      timestamp: number;
      participantId: number;
      skillSlot: number;
      levelUpType: string;
    }
  | { type: string; timestamp: number; participantId?: number };

export interface TimelineDto {
  metadata: { matchId: string };
  info: { frameInterval: number; frames: { timestamp: number; events: TimelineEvent[] }[] };
}

export interface MatchRecord {
  match: MatchDto;
  timeline?: TimelineDto;
}

export function finalItems(p: Participant): number[] {
  return [p.item0, p.item1, p.item2, p.item3, p.item4, p.item5, p.item6];
}
