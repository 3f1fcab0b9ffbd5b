import { describe, expect, it } from "vitest";
import {
  activityView,
  currentView,
  initialNavigation,
  navigate,
  type Navigation,
  type NavigationAction,
} from "./navigation";

const idle = {
  live: null,
  champSelect: null,
  gameflowPhase: "Lobby",
  liveStatus: { kind: "noGame" as const },
};
const select = { ...idle, champSelect: {} as never, gameflowPhase: "ChampSelect" };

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
    expect(activityView({ ...idle, live: {} as never })).toBe("match");
    expect(activityView(idle)).toBe("home");
  });

  it.each([
    { gameflowPhase: "GameStart", kind: "noGame", want: "match" },
    { gameflowPhase: "InProgress", kind: "loading", want: "match" },
    { gameflowPhase: "Reconnect", kind: "detached", want: "match" },
    { gameflowPhase: null, kind: "inGame", want: "match" },
    { gameflowPhase: "WaitingForStats", kind: "ended", want: "home" },
    { gameflowPhase: "EndOfGame", kind: "noGame", want: "home" },
  ] as const)("between champion select and the game's data: $gameflowPhase, $kind", (c) => {
    expect(
      activityView({ ...idle, gameflowPhase: c.gameflowPhase, liveStatus: { kind: c.kind } }),
    ).toBe(c.want);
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
