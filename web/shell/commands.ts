// The host's commands as the views call them: one function per command, answered with the
// declared answer type, rejected with the host's error text (see `refusalCode`).
import { invoke } from "./bridge";
import type { ItemSet, Pack, RunePage } from "./types";

export const getState = () => invoke("get_state");
export const getAccount = () => invoke("get_account");
export const getMatchHistory = () => invoke("get_match_history");
/** The whole game, null when the client has no such game. */
export const getGame = (gameId: number) => invoke("get_game", { gameId });

/** Who is in the game while it loads, null while the client has no game to name. */
export const getGameRoster = () => invoke("get_game_roster");

/** The cached pack, null when there is none or it no longer verifies. */
export const loadDataPack = () => invoke("load_data_pack");
export const saveDataPack = (pack: Pack) => invoke("save_data_pack", { pack });
/** A pack newer than `known` (the `builtAt` in use), null when the server has none. */
export const fetchDataPack = (known: string | null) => invoke("fetch_data_pack", { known });

/** Writes the page (and the spells) into the client; `replace` gives up a full page's. */
export const importRunes = (page: RunePage, spells: [number, number] | null, replace: boolean) =>
  invoke("import_runes", { page, spells, replace });
export const importItemSet = (set: ItemSet) => invoke("import_item_set", { set });
export const hoverChampion = (championId: number, ban: boolean) =>
  invoke("hover_champion", { championId, ban });
export const lockInChampion = (ban: boolean) => invoke("lock_in_champion", { ban });
