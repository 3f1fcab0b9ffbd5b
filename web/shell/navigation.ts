// Which view the main window shows: the player's choice, until the game flow moves on.
import type { BridgeState } from "./types";
import { isLoadingPhase, isPostGamePhase } from "../views/match/roster";

export const VIEWS = ["home", "champions", "match", "settings"] as const;
export type ViewName = (typeof VIEWS)[number];
export type ActivityView = "home" | "match";

export function isViewName(value: unknown): value is ViewName {
  return VIEWS.some((view) => view === value);
}

/** `match` from champion select through the game's loading and the game to its end screen. */
export function activityView(
  state: Pick<BridgeState, "live" | "champSelect" | "gameflowPhase">,
): ActivityView {
  const phase = state.gameflowPhase;
  return state.live !== null ||
    state.champSelect !== null ||
    isLoadingPhase(phase) ||
    isPostGamePhase(phase)
    ? "match"
    : "home";
}

export interface Navigation {
  /** The view asked for before any bridge state was seen (preview query), else null. */
  view: ViewName | null;
  /** The last activity view seen; null before the first bridge state. */
  activity: ActivityView | null;
  /** The champion open in the champions view. */
  champion: string | null;
  /** Where the open champion was opened from, for the way back. */
  back: ViewName | null;
  /** The game whose scoreboard Home opens, asked for from the end of a game. */
  game: number | null;
}

export type NavigationAction =
  | { type: "activity"; activity: ActivityView }
  | { type: "choose"; view: ViewName }
  | { type: "openChampion"; champion: string }
  | { type: "closeChampion" }
  | { type: "openGame"; gameId: number };

export function initialNavigation(
  view: ViewName | null = null,
  champion: string | null = null,
): Navigation {
  return { view, activity: null, champion, back: null, game: null };
}

export function navigate(nav: Navigation, action: NavigationAction): Navigation {
  switch (action.type) {
    case "activity":
      if (nav.activity === action.activity) return nav;
      // The first state only settles a view nobody asked for; every later change jumps.
      if (nav.activity === null)
        return { ...nav, activity: action.activity, view: nav.view ?? action.activity };
      return { ...nav, activity: action.activity, view: action.activity };
    case "choose":
      if (action.view === "champions")
        return { ...nav, view: "champions", champion: null, back: null };
      return nav.view === action.view ? nav : { ...nav, view: action.view };
    case "openChampion": {
      // From another champion's page the way back stays the one that page had.
      const back = nav.champion !== null ? nav.back : currentView(nav);
      return { ...nav, view: "champions", champion: action.champion, back };
    }
    case "closeChampion":
      if (nav.champion === null) return nav;
      return { ...nav, view: nav.back ?? "champions", champion: null, back: null };
    case "openGame":
      return { ...nav, view: "home", game: action.gameId };
  }
}

/** The view on screen. */
export function currentView(nav: Navigation): ViewName {
  return nav.view ?? nav.activity ?? "home";
}
