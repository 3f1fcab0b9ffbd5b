// The page↔host protocol, declared once: every record the host sends, every command (its
// arguments and its answer), every event and every refusal code. The page's types are read from
// here, and the contract test reads what the host writes with these schemas, strictly: a member
// the page does not declare fails it.
import * as z from "zod";

const int = z.int();
const text = z.string();
const ids = z.array(int);

// ---- The bridge state (bridge://state, get_state) ----

export const TeamCell = z.strictObject({
  label: text,
  isLocalPlayer: z.boolean(),
  cellId: int,
  championId: int,
  championPickIntent: int,
  assignedPosition: text.nullable(),
  spell1Id: int.nullable(),
  spell2Id: int.nullable(),
});

export const EnemyCell = z.strictObject({ cellId: int, championId: int });

export const BanTurn = z.strictObject({ championId: int, inProgress: z.boolean() });

export const ChampSelect = z.strictObject({
  queueId: int.nullable(),
  isRankedSoloDuo: z.boolean(),
  timerPhase: text.nullable(),
  myTeam: z.array(TeamCell),
  theirTeam: z.array(EnemyCell),
  myBans: ids,
  theirBans: ids,
  myBan: BanTurn.nullable(),
});

export const LIVE_STATUS_KINDS = [
  "noGame",
  "loading",
  "inGame",
  "ended",
  "detached",
  "error",
] as const;
export const LiveStatus = z
  .strictObject({ kind: z.enum(LIVE_STATUS_KINDS), detail: text.optional() })
  .refine((s) => (s.kind === "error") === (s.detail !== undefined), {
    message: "detail comes with an error, and only with one",
  });

export const LivePlayer = z.strictObject({
  isActivePlayer: z.boolean(),
  team: text,
  champion: text,
  position: text,
  level: int,
  kills: int,
  deaths: int,
  assists: int,
  creepScore: int,
  itemIds: ids,
  isDead: z.boolean(),
});

export const LiveGame = z.strictObject({
  gameTime: z.number(),
  gameMode: text,
  mapNumber: int,
  eventCount: int,
  players: z.array(LivePlayer),
  // The active player's gold to spend, whole; 0 for a spectator.
  activeGold: int,
});

export const BridgeState = z.strictObject({
  clientConnected: z.boolean(),
  clientLocale: text.nullable(),
  gameflowPhase: text.nullable(),
  queueId: int.nullable(),
  champSelect: ChampSelect.nullable(),
  liveStatus: LiveStatus,
  live: LiveGame.nullable(),
  lastError: text.nullable(),
});

// ---- The journal (get_account, get_match_history, get_game) ----

export const TierPair = z.strictObject({ tier: text, division: text });

export const RankedEntry = z.strictObject({
  queue: text,
  tier: text,
  division: text,
  lp: int,
  wins: int,
  losses: int,
  provisionalGamesRemaining: int,
  seasonHigh: TierPair,
  previousSeason: TierPair,
});

export const LpPoint = z.strictObject({
  time: int,
  queue: text,
  tier: text,
  division: text,
  lp: int,
  wins: int,
  losses: int,
  // Left out when the client sent no change for the game.
  delta: int.optional(),
});

export const AccountSummary = z.strictObject({
  riotId: text.nullable(),
  ranked: z.array(RankedEntry),
  lpHistory: z.array(LpPoint),
});

export const LaneOpponent = z.strictObject({
  championId: int,
  kills: int,
  deaths: int,
  assists: int,
  cs: int,
  gold: int,
  damageToChampions: int,
});

const spells = ids.length(2);
const items = ids.length(7);

export const StoredMatch = z.strictObject({
  gameId: int,
  gameCreation: int,
  gameDuration: int,
  queueId: int,
  gameMode: text,
  championId: int,
  spells,
  win: z.boolean(),
  kills: int,
  deaths: int,
  assists: int,
  items,
  roleBoundItem: int,
  keystone: int,
  subStyle: int,
  cs: int,
  gold: int,
  damageToChampions: int,
  visionScore: int,
  champLevel: int,
  lane: text,
  role: text,
  earlySurrender: z.boolean(),
  opponent: LaneOpponent.nullable(),
  opponentRule: int.min(0).max(255),
});

export const GamePlayer = z.strictObject({
  championId: int,
  spells,
  kills: int,
  deaths: int,
  assists: int,
  items,
  roleBoundItem: int,
  cs: int,
  gold: int,
  damageToChampions: int,
  visionScore: int,
  champLevel: int,
  lane: text,
  role: text,
});

export const GameTeam = z.strictObject({
  teamId: int,
  win: z.boolean(),
  players: z.array(GamePlayer),
});

export const GameDetail = z.strictObject({
  gameId: int,
  gameDuration: int,
  teams: z.array(GameTeam),
});

// ---- Who is in the game while it loads (get_game_roster); null where the client did not answer ----

export const RosterStanding = z.strictObject({
  // Empty: unranked this season.
  tier: text,
  division: text,
  lp: int,
  wins: int,
  losses: int,
});

export const RosterMastery = z.strictObject({ level: int, points: int });

export const RosterForm = z.strictObject({
  recentGames: int,
  championGames: int,
  championWins: int,
  // Consecutive results from the newest game: wins above zero, losses below.
  streak: int,
});

export const RosterPlayer = z.strictObject({
  teamId: int,
  championId: int,
  position: text,
  riotId: text.nullable(),
  self: z.boolean(),
  autofilled: z.boolean().nullable(),
  soloDuo: RosterStanding.nullable(),
  mastery: RosterMastery.nullable(),
  form: RosterForm.nullable(),
});

export const GameRoster = z.strictObject({
  gameId: int,
  queueId: int,
  players: z.array(RosterPlayer),
});

// ---- Data packs and imports ----

// A pack as it travels: its files' texts are checked by the data layer's own schemas.
export const Pack = z.strictObject({
  manifest: text,
  files: z.record(text, text),
  signature: text,
});

export const RunePage = z.strictObject({
  name: text,
  primaryStyleId: int,
  subStyleId: int,
  perkIds: ids,
});

export const ItemSetBlock = z.strictObject({ title: text, itemIds: ids });

export const ItemSet = z.strictObject({
  championId: int,
  title: text,
  blocks: z.array(ItemSetBlock),
});

export const RuneImportAnswer = z.discriminatedUnion("status", [
  z.strictObject({ status: z.literal("imported") }),
  z.strictObject({ status: z.literal("pagesFull"), pageName: text }),
]);

// ---- Commands, events, refusals ----

const noArgs = z.strictObject({});

function command<A extends z.ZodType, R extends z.ZodType>(args: A, answer: R) {
  return { args, answer };
}

export const COMMANDS = {
  get_state: command(noArgs, BridgeState),
  get_account: command(noArgs, AccountSummary),
  get_match_history: command(noArgs, z.array(StoredMatch)),
  get_game: command(z.strictObject({ gameId: int }), GameDetail.nullable()),
  get_game_roster: command(noArgs, GameRoster.nullable()),
  load_data_pack: command(noArgs, Pack.nullable()),
  save_data_pack: command(z.strictObject({ pack: Pack }), z.null()),
  fetch_data_pack: command(z.strictObject({ known: text.nullable() }), Pack.nullable()),
  import_runes: command(
    z.strictObject({ page: RunePage, spells: spells.nullable(), replace: z.boolean() }),
    RuneImportAnswer,
  ),
  import_item_set: command(z.strictObject({ set: ItemSet }), z.null()),
  hover_champion: command(z.strictObject({ championId: int, ban: z.boolean() }), z.null()),
  lock_in_champion: command(z.strictObject({ ban: z.boolean() }), z.null()),
};

export type CommandName = keyof typeof COMMANDS;
export type CommandArgs<C extends CommandName> = z.input<(typeof COMMANDS)[C]["args"]>;
export type CommandAnswer<C extends CommandName> = z.output<(typeof COMMANDS)[C]["answer"]>;

export const EVENTS = {
  "bridge://state": BridgeState,
  "history://updated": z.null(),
  "account://updated": z.null(),
  "data://updated": z.null(),
  // Sizes and positions the host reports are physical pixels.
  "window://resized": z.strictObject({ width: int, height: int }),
  "window://moved": z.strictObject({ x: int, y: int }),
};

export type EventName = keyof typeof EVENTS;
export type EventPayload<E extends EventName> = z.output<(typeof EVENTS)[E]>;

/** The window operations of the script interface's `window` object. */
export const WINDOW_OPERATIONS = [
  "minimize",
  "toggleMaximize",
  "close",
  "isMaximized",
  "onResized",
  "setSize",
  "setPosition",
  "onMoved",
  "scaleFactor",
  "startDragging",
] as const;

/** The failures the page tells apart: the host rejects with the code as the whole text. */
export const REFUSAL_CODES = [
  "noClient",
  "notInChampSelect",
  "noAction",
  "nothingHovered",
  "notYourTurn",
  "notCompleted",
] as const;
export type RefusalCode = (typeof REFUSAL_CODES)[number];

/** The declared code a rejection carries, or null for any other failure. */
export function refusalCode(reason: unknown): RefusalCode | null {
  let code: unknown = reason;
  if (reason instanceof Error) code = reason.message;
  else if (reason && typeof reason === "object" && "code" in reason) code = reason.code;
  return REFUSAL_CODES.find((known) => known === code) ?? null;
}

/**
 * The emptiest value a schema accepts: zero, empty text, false, null for a nullable member, no
 * optional member, a list of its fixed length or none, the first of several choices. Preview
 * samples and the tests' builders start from it, so a member added to the declaration reaches
 * them without an edit.
 */
export function blankOf<S extends z.ZodType>(schema: S): z.output<S> {
  return blank(schema as unknown as z.core.$ZodType) as z.output<S>;
}

/** The members of `schema` taken from a larger record (a game's line from a stored match). */
export function membersOf<S extends z.ZodObject>(schema: S, source: z.output<S>): z.output<S> {
  const record = source as Record<string, unknown>;
  return Object.fromEntries(
    Object.keys(schema.shape).map((key) => [key, record[key]]),
  ) as z.output<S>;
}

function blank(schema: z.core.$ZodType): unknown {
  const def = schema._zod.def as z.core.$ZodTypeDef & Record<string, unknown>;
  switch (def.type) {
    case "number":
      return 0;
    case "string":
      return "";
    case "boolean":
      return false;
    case "null":
    case "nullable":
      return null;
    case "optional":
      return undefined;
    case "enum":
      return Object.values(def.entries as Record<string, unknown>)[0];
    case "literal":
      return (def.values as unknown[])[0];
    case "union":
      return blank((def.options as z.core.$ZodType[])[0]);
    case "record":
      return {};
    case "array": {
      const fixed = (def.checks ?? [])
        .map((check) => check._zod.def as { check: string; length?: number })
        .find((check) => check.check === "length_equals");
      return Array.from({ length: fixed?.length ?? 0 }, () =>
        blank(def.element as z.core.$ZodType),
      );
    }
    case "object": {
      const out: Record<string, unknown> = {};
      for (const [key, member] of Object.entries(def.shape as Record<string, z.core.$ZodType>)) {
        const value = blank(member);
        if (value !== undefined) out[key] = value;
      }
      return out;
    }
    default:
      throw new Error(`blankOf: no blank value for a ${def.type}`);
  }
}
