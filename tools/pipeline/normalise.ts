// Turns one match and its timeline (Match-V5) into one row per player with a role: the facts the
// statistics count, read through the patch's shop (item kinds, archetypes and aliases).
import type { BuildPath, ChampionProfile, ItemRecord, Role } from "../../web/data/schemas.ts";
import { ROLES } from "../../web/data/schemas.ts";
import {
  finalItems,
  type MatchRecord,
  type Participant,
  type TimelineEvent,
} from "../dataset/match.ts";

/** Purchases up to this time form the starting set. */
export const START_WINDOW_MS = 90_000;
/** Games shorter than this are remakes and are not counted. */
export const REMAKE_SECONDS = 300;
/** Skill orders need this many level-ups to count; longer orders are cut here. */
export const SKILL_MIN = 9;
export const SKILL_MAX = 15;
export const PETS: readonly number[] = [1101, 1102, 1103];
/** Summoner's Rift. */
export const RIFT_MAP = 11;

export interface NormaliseOptions {
  /** Major.minor, as "16.13"; games of another patch are left out. */
  patch: string;
  queue: number;
  champions: Readonly<Record<string, ChampionProfile>>;
  items: Readonly<Record<string, ItemRecord>>;
  aliases: Readonly<Record<string, number>>;
  /** The rule ids that an enemy team (profiles of its champions) meets. */
  rulesMet: (enemies: readonly ChampionProfile[]) => readonly string[];
}

/** What one player's game contributes. Lists of item ids are ids of the item table. */
export interface PlayerRow {
  matchId: string;
  participantId: number;
  champion: string;
  role: Role;
  win: boolean;
  /** The inventory at the end, `item0`–`item6` as the match gives them. */
  finalItems: number[];
  /** Completed items in purchase order (or inventory order without a timeline), each once. */
  completed: number[];
  orderKnown: boolean;
  /** The game's boots: the first upgraded boots, else plain boots, else none. */
  boots: number | null;
  /** Completed items and the boots: what the game "included". */
  included: number[];
  /** Purchases of the first 90 s, in id order. */
  start: number[];
  pet: number | null;
  /** Normal level-ups (1 Q … 4 R), at least 9 and cut to 15; null when unknown. */
  skills: number[] | null;
  /** The order in which Q, W and E were maxed; null with `skills`. */
  skillPriority: number[] | null;
  path: BuildPath | null;
  /** A full rune page (four primary and two secondary runes) or nothing. */
  primaryStyle: number | null;
  subStyle: number | null;
  perks: number[] | null;
  /** Stat shards: offense, flex, defense; null with `perks`. */
  shards: number[] | null;
  /** `summoner1Id`, `summoner2Id`; 0 where missing. */
  spells: number[];
  /** The champion of the other team in the same position, when there is exactly one. */
  opponent: string | null;
  /** The situational rules the enemy team meets. */
  enemyRules: string[];
}

export type SkipReason = "queue" | "remake" | "patch" | "map";

export interface MatchRow {
  matchId: string;
  gameVersion: string;
  queue: number;
  map: number;
  duration: number;
  /** Null when the match counts; otherwise why it is left out. */
  skipped: SkipReason | null;
}

export interface Normalised {
  match: MatchRow;
  players: PlayerRow[];
}

/** "16.13.704.5120" → "16.13". */
export function patchOf(gameVersion: string): string {
  return gameVersion.split(".").slice(0, 2).join(".");
}

export function skipReason(
  info: MatchRecord["match"]["info"],
  opts: Pick<NormaliseOptions, "patch" | "queue">,
): SkipReason | null {
  if (info.queueId !== opts.queue) return "queue";
  if (info.mapId !== RIFT_MAP) return "map";
  if (patchOf(info.gameVersion ?? "") !== opts.patch) return "patch";
  if (
    !(info.gameDuration >= REMAKE_SECONDS) ||
    (info.participants ?? []).some((p) => p.gameEndedInEarlySurrender === true)
  )
    return "remake";
  return null;
}

/**
 * The order in which the three basic abilities are maxed: by the level at which each reached five
 * points; abilities not yet maxed follow by points taken, then by when they were first taken.
 */
export function skillPriority(levels: readonly number[]): number[] {
  const points = [0, 0, 0, 0, 0];
  const maxedAt = [Infinity, Infinity, Infinity, Infinity, Infinity];
  const firstAt = [Infinity, Infinity, Infinity, Infinity, Infinity];
  levels.forEach((slot, i) => {
    points[slot]++;
    if (firstAt[slot] === Infinity) firstAt[slot] = i;
    if (points[slot] === 5) maxedAt[slot] = i;
  });
  return [1, 2, 3].sort(
    (a, b) => maxedAt[a] - maxedAt[b] || points[b] - points[a] || firstAt[a] - firstAt[b] || a - b,
  );
}

export class Normaliser {
  private readonly byId = new Map<number, ChampionProfile>();

  constructor(private readonly opts: NormaliseOptions) {
    for (const p of Object.values(opts.champions)) this.byId.set(p.id, p);
  }

  /** The record in the item table for an id seen in a game, through the aliases. */
  resolve(id: number): ItemRecord | undefined {
    const direct = this.opts.items[String(id)];
    if (direct) return direct;
    const to = this.opts.aliases[String(id)];
    return to === undefined ? undefined : this.opts.items[String(to)];
  }

  profileOf(p: Participant): ChampionProfile | undefined {
    return this.byId.get(p.championId) ?? this.opts.champions[p.championName];
  }

  /** The majority damage path of a set of items by their archetypes; null on a tie. */
  pathOf(ids: readonly number[]): BuildPath | null {
    let physical = 0;
    let magic = 0;
    for (const id of ids) {
      const a = this.resolve(id)?.archetype;
      if (a === "abilityPower") magic++;
      else if (a === "marksman" || a === "bruiser" || a === "lethality" || a === "attackDamage")
        physical++;
    }
    return physical === magic ? null : physical > magic ? "physical" : "magic";
  }

  normalise(record: MatchRecord): Normalised {
    const info = record.match.info;
    const match: MatchRow = {
      matchId: record.match.metadata.matchId,
      gameVersion: info.gameVersion ?? "",
      queue: info.queueId,
      map: info.mapId,
      duration: info.gameDuration,
      skipped: skipReason(info, this.opts),
    };
    if (match.skipped) return { match, players: [] };

    let events: Map<number, TimelineEvent[]> | undefined;
    if (record.timeline) {
      events = new Map();
      for (const frame of record.timeline.info.frames) {
        for (const e of frame.events) {
          if (e.participantId === undefined) continue;
          const list = events.get(e.participantId);
          if (list) list.push(e);
          else events.set(e.participantId, [e]);
        }
      }
    }
    const teams = new Map<number, ChampionProfile[]>();
    for (const p of info.participants) {
      const profile = this.profileOf(p);
      if (!profile) continue;
      const list = teams.get(p.teamId) ?? [];
      list.push(profile);
      teams.set(p.teamId, list);
    }
    const metByTeam = new Map<number, readonly string[]>();
    for (const teamId of teams.keys()) {
      const enemies = [...teams].filter(([id]) => id !== teamId).flatMap(([, list]) => list);
      metByTeam.set(teamId, enemies.length ? this.opts.rulesMet(enemies) : []);
    }
    const players: PlayerRow[] = [];
    for (const p of info.participants) {
      const role = p.teamPosition as Role;
      if (!ROLES.includes(role)) continue;
      const profile = this.profileOf(p);
      if (!profile) continue;
      const opponents = info.participants.filter(
        (o) => o.teamId !== p.teamId && o.teamPosition === p.teamPosition,
      );
      const opponent = opponents.length === 1 ? this.profileOf(opponents[0]) : undefined;
      const own = events ? (events.get(p.participantId) ?? []) : undefined;
      players.push(
        this.player(match.matchId, p, profile, role, own, metByTeam.get(p.teamId) ?? [], opponent),
      );
    }
    return { match, players };
  }

  private player(
    matchId: string,
    p: Participant,
    profile: ChampionProfile,
    role: Role,
    events: readonly TimelineEvent[] | undefined,
    met: readonly string[],
    opponent: ChampionProfile | undefined,
  ): PlayerRow {
    const purchases: { id: number; t: number }[] = [];
    const levels: { slot: number; t: number }[] = [];
    if (events) {
      for (const e of [...events].sort((a, b) => a.timestamp - b.timestamp)) {
        if (e.type === "ITEM_PURCHASED" && "itemId" in e)
          purchases.push({ id: e.itemId, t: e.timestamp });
        else if (e.type === "ITEM_UNDO" && "beforeId" in e && e.beforeId) {
          // An undone purchase never happened; an undone sale (beforeId 0) changes no purchase.
          for (let i = purchases.length - 1; i >= 0; i--) {
            if (purchases[i].id === e.beforeId) {
              purchases.splice(i, 1);
              break;
            }
          }
        } else if (e.type === "SKILL_LEVEL_UP" && "skillSlot" in e && e.levelUpType === "NORMAL") {
          if (e.skillSlot >= 1 && e.skillSlot <= 4)
            levels.push({ slot: e.skillSlot, t: e.timestamp });
        }
      }
    }
    const timeline = events !== undefined;
    const resolvedIds = (ids: readonly number[]) => {
      const out: number[] = [];
      for (const id of ids) {
        const r = this.resolve(id);
        if (r) out.push(r.id);
      }
      return out;
    };
    const sequence = timeline
      ? resolvedIds(purchases.map((x) => x.id))
      : resolvedIds(finalItems(p));
    const inventory = resolvedIds(finalItems(p));

    const completed: number[] = [];
    let upgradedBoots: number | null = null;
    let plainBoots = false;
    for (const id of [...sequence, ...inventory]) {
      const kind = this.opts.items[String(id)].kind;
      if (kind === "completed" && !completed.includes(id)) {
        // Without a timeline the inventory is the only sequence; with one, items only held at the end
        // (never seen bought) still count as included but not as part of the order.
        if (timeline && !sequence.includes(id)) continue;
        completed.push(id);
      } else if (kind === "boots") {
        if (id === 1001) plainBoots = true;
        else if (upgradedBoots === null) upgradedBoots = id;
      }
    }
    const held = inventory.filter(
      (id) => this.opts.items[String(id)].kind === "completed" && !completed.includes(id),
    );
    const boots = upgradedBoots ?? (plainBoots ? 1001 : null);
    const included = [...completed, ...held];
    if (boots !== null) included.push(boots);

    const start: number[] = [];
    if (timeline) {
      for (const x of purchases) {
        if (x.t > START_WINDOW_MS) break;
        const r = this.resolve(x.id);
        if (r) start.push(r.id);
      }
      start.sort((a, b) => a - b);
    }
    let pet: number | null = null;
    if (role === "JUNGLE") {
      for (const id of sequence) {
        if (PETS.includes(id)) {
          pet = id;
          break;
        }
      }
    }
    levels.sort((a, b) => a.t - b.t);
    const skills =
      timeline && levels.length >= SKILL_MIN ? levels.slice(0, SKILL_MAX).map((l) => l.slot) : null;

    const styles = p.perks?.styles ?? [];
    const primary = styles.find((s) => s.description === "primaryStyle");
    const sub = styles.find((s) => s.description === "subStyle");
    const sp = p.perks?.statPerks;
    const fullPage =
      primary !== undefined &&
      sub !== undefined &&
      sp !== undefined &&
      primary.selections.length === 4 &&
      sub.selections.length === 2;
    return {
      matchId,
      participantId: p.participantId,
      champion: profile.key,
      role,
      win: p.win === true,
      finalItems: finalItems(p).map((id) => id ?? 0),
      completed,
      orderKnown: timeline,
      boots,
      included,
      start,
      pet,
      skills,
      skillPriority: skills ? skillPriority(skills) : null,
      path: this.pathOf(included),
      primaryStyle: fullPage ? primary.style : null,
      subStyle: fullPage ? sub.style : null,
      perks: fullPage ? [...primary.selections, ...sub.selections].map((s) => s.perk) : null,
      shards: fullPage ? [sp.offense, sp.flex, sp.defense] : null,
      spells: [p.summoner1Id ?? 0, p.summoner2Id ?? 0],
      opponent: opponent?.key ?? null,
      enemyRules: [...met],
    };
  }
}
