import { describe, expect, it } from "vitest";
import {
  activityView,
  currentView,
  initialNavigation,
  navigate,
  type Navigation,
  type NavigationAction,
} from "./navigation";

const select = { live: null, champSelect: {} as never, gameflowPhase: "ChampSelect" };
const idle = { live: null, champSelect: null, gameflowPhase: "Lobby" };

function run(start: Navigation, actions: NavigationAction[]): string[] {
  const views: string[] = [];
  let nav = start;
  for (const action of actions) {
    nav = navigate(nav, action);
    views.push(currentView(nav));
  }
  return views;
}

describe("navigation", () => {
  it("takes match as the activity view during champion select or a game", () => {
    expect(activityView(select)).toBe("match");
    expect(activityView({ live: {} as never, champSelect: null, gameflowPhase: null })).toBe(
      "match",
    );
    expect(activityView(idle)).toBe("home");
  });

  it("stays on match while the game loads and on its end screen, then goes home", () => {
    const phases = ["ChampSelect", "GameStart", "InProgress", "EndOfGame", "Lobby", "None"];
    expect(
      phases.map((gameflowPhase) => activityView({ live: null, champSelect: null, gameflowPhase })),
    ).toEqual(["home", "match", "match", "match", "home", "home"]);
  });

  it("opens a game's scoreboard on home, asked for from the end of that game", () => {
    const nav = navigate(initialNavigation(), { type: "openGame", gameId: 42 });
    expect(currentView(nav)).toBe("home");
    expect(nav.game).toBe(42);
  });

  it("jumps to match from settings, keeps a later choice of settings, and returns home after", () => {
    const views = run(initialNavigation(), [
      { type: "activity", activity: "home" },
      { type: "choose", view: "settings" },
      { type: "activity", activity: "match" },
      { type: "choose", view: "settings" },
      { type: "activity", activity: "match" },
      { type: "activity", activity: "home" },
    ]);
    expect(views).toEqual(["home", "settings", "match", "settings", "settings", "home"]);
  });

  it("lets a preview address choose the first view, which the first state does not override", () => {
    expect(run(initialNavigation("settings"), [{ type: "activity", activity: "match" }])).toEqual([
      "settings",
    ]);
    expect(
      run(initialNavigation("champions", "Ahri"), [
        { type: "activity", activity: "match" },
        { type: "activity", activity: "home" },
      ]),
    ).toEqual(["champions", "home"]);
  });

  it("closes an open champion when champions is chosen, and opens one from elsewhere", () => {
    let nav = navigate(initialNavigation(), { type: "activity", activity: "home" });
    nav = navigate(nav, { type: "openChampion", champion: "Ahri" });
    expect([currentView(nav), nav.champion]).toEqual(["champions", "Ahri"]);
    nav = navigate(nav, { type: "choose", view: "champions" });
    expect([currentView(nav), nav.champion]).toEqual(["champions", null]);
  });

  it.each([
    { from: "home", via: [], back: "home" },
    { from: "champions", via: [], back: "champions" },
    { from: "home", via: ["Zed"], back: "home" },
    { from: "champions", via: ["Zed", "Lux"], back: "champions" },
  ] as const)("closing a champion opened from $from (then $via) returns to $back", (c) => {
    let nav = navigate(initialNavigation(c.from), { type: "activity", activity: "home" });
    for (const champion of ["Ahri", ...c.via])
      nav = navigate(nav, { type: "openChampion", champion });
    nav = navigate(nav, { type: "closeChampion" });
    expect([currentView(nav), nav.champion]).toEqual([c.back, null]);
  });
});
