// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { champ, item, makeData } from "../../advisor/__fixtures__/fixtures";
import { previewState } from "../../shell/preview/states";
import { renderInPage } from "../../shell/testing/render";
import type { AccountSummary, BridgeState, GameDetail, StoredMatch } from "../../shell/types";
import { HomeView } from "./HomeView";
import { game, point } from "./testing";

afterEach(() => {
  cleanup();
  delete window.__DRAVINE__;
});

type Answer = (args: Record<string, unknown>) => Promise<unknown>;

/** The window shell's script interface, answering from a table. */
function installHost(answers: Record<string, Answer>) {
  window.__DRAVINE__ = {
    invoke: (command: string, args: object) =>
      answers[command]?.(args as Record<string, unknown>) ?? Promise.reject("unknown command"),
    listen: () => Promise.resolve(() => {}),
  } as unknown as Window["__DRAVINE__"];
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const data = makeData({
  champions: [
    champ("Ahri", { id: 103, name: "Ahri" }),
    champ("Zed", { id: 238, name: "Zed" }),
    champ("Pantheon", { id: 80, name: "Pantheon" }),
    champ("DrMundo", { id: 36, name: "Dr. Mundo" }),
  ],
  items: [item(1055, { name: "Doran's Blade" })],
});

const offline: BridgeState = { ...previewState("home"), clientConnected: false };

const account: AccountSummary = {
  riotId: "Tester#EUW",
  ranked: [
    {
      queue: "RANKED_SOLO_5x5",
      tier: "GOLD",
      division: "II",
      lp: 71,
      wins: 11,
      losses: 10,
      provisionalGamesRemaining: 0,
      seasonHigh: { tier: "GOLD", division: "I" },
      previousSeason: { tier: "", division: "" },
    },
  ],
  lpHistory: [
    point({ time: 1_000, lp: 50 }),
    point({ time: 9_000, wins: 11, lp: 71 }),
    point({ time: 500, queue: "RANKED_FLEX_SR" }),
  ],
};

// Newest first: a solo win between the two points, an older remake, a flex game, an older loss.
const history: StoredMatch[] = [
  game({ gameId: 40, gameCreation: 5_000, championId: 103, opponent: null }),
  game({ gameId: 30, gameCreation: 800, gameDuration: 299, championId: 80, win: false }),
  game({ gameId: 20, gameCreation: 700, queueId: 440, championId: 36 }),
  game({ gameId: 10, gameCreation: 600, championId: 80, win: false, kills: 1, deaths: 6 }),
];

function draw(
  state: BridgeState = offline,
  callbacks: Partial<Parameters<typeof HomeView>[0]> = {},
) {
  return renderInPage(
    <HomeView state={state} onOpenChampion={() => {}} onOpenMatch={() => {}} {...callbacks} />,
    { data },
  );
}

const loaded = () => screen.findByText("11 wins, 10 losses · 52%");
const rows = () => screen.getAllByRole("button", { expanded: false, name: /Ranked/ });

describe("home view", () => {
  it("with an empty journal and no client says what to do, without chart or games", async () => {
    installHost({
      get_account: async () => ({ riotId: null, ranked: [], lpHistory: [] }),
      get_match_history: async () => [],
    });
    draw();
    await screen.findByText(/^No games yet/);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("My account");
    expect(screen.getByText(/^Start the League client/)).toBeTruthy();
    // Nothing is known of the standing yet: it is not "Unranked".
    expect(screen.getByText("Not known yet")).toBeTruthy();
    expect(screen.queryByText("Unranked")).toBeNull();
    expect(screen.getByText(/^The line fills in/)).toBeTruthy();
    expect(document.querySelector(".lp-chart")).toBeNull();
    expect(screen.queryByText(/^The client is closed/)).toBeNull();
  });

  it("shows the standing, its LP line and the queue's games with their LP change", async () => {
    installHost({
      get_account: async () => account,
      get_match_history: async () => history,
    });
    draw();
    await loaded();
    const title = screen.getByRole("heading", { level: 1 });
    expect([title.textContent, title.querySelector(".home-tag")?.textContent]).toEqual([
      "Tester#EUW",
      "#EUW",
    ]);
    expect(document.querySelector(".rank-standing")?.textContent).toBe("Gold II");
    expect(document.querySelector(".rank-lp")?.textContent).toBe("71 LP");
    expect(screen.getByText("Season peak")).toBeTruthy();

    // Two solo points: a line, a hidden table and the note that the line has only begun.
    expect(document.querySelector(".lp-line")?.getAttribute("points")).toBe(
      "112.0,90.0 588.0,79.1",
    );
    const table = screen.getByRole("table", { name: "LP history" });
    expect(
      within(table)
        .getAllByRole("row")
        .map((r) => r.lastChild?.textContent),
    ).toEqual(["Gold II 50 LP", "Gold II 71 LP"]);
    // Without layout the chart is 640 wide at the page's origin: x 588 is the second point.
    fireEvent.pointerMove(document.querySelector(".lp-hover")!, { clientX: 560 });
    expect(screen.getByRole("status").textContent).toContain("+21 LP");

    expect(screen.getByText(/^The client is closed/)).toBeTruthy();
    const games = document.querySelectorAll(".game");
    expect([...games].map((g) => g.getAttribute("data-result"))).toEqual(["win", "remake", "loss"]);
    expect(games[0].querySelector(".lp-change")?.textContent).toBe("+21 LP");
    expect(games[1].querySelector(".lp-change")).toBeNull();
    // The remake is listed but not counted: one win in two games.
    expect(document.querySelector(".big-figure b")?.textContent).toBe("50%");
    expect(screen.getByText("2 games")).toBeTruthy();
  });

  it("opens a game into its scoreboard, rolls it up, and drops a late answer", async () => {
    const answers = [deferred<GameDetail | null>(), deferred<GameDetail | null>()];
    let asked = 0;
    installHost({
      get_account: async () => account,
      get_match_history: async () => history,
      get_game: () => answers[asked++].promise,
    });
    draw();
    await loaded();
    const [win, , loss] = document.querySelectorAll<HTMLButtonElement>(".game-row");

    fireEvent.click(win);
    expect(win.getAttribute("aria-expanded")).toBe("true");
    expect(screen.getByText("Loading…")).toBeTruthy();
    // Opening another row closes the first at once; its answer, arriving later, is dropped.
    fireEvent.click(loss);
    expect(win.getAttribute("aria-expanded")).toBe("false");
    await act(async () =>
      answers[0].resolve({
        gameId: 40,
        gameDuration: 1_800,
        teams: [{ teamId: 100, win: true, players: [] }],
      }),
    );
    expect(screen.queryByText(/Your team/)).toBeNull();

    await act(async () =>
      answers[1].resolve({
        gameId: 10,
        gameDuration: 1_800,
        teams: [
          { teamId: 100, win: true, players: [{ ...game(), championId: 238, champLevel: 14 }] },
          { teamId: 200, win: false, players: [{ ...game(), championId: 80, champLevel: 17 }] },
        ],
      }),
    );
    const teams = document.querySelectorAll(".score-team h4");
    expect([...teams].map((h) => h.textContent)).toEqual([
      "Your team · Defeat",
      "Enemy team · Victory",
    ]);
    expect(document.querySelector(".score-row[data-self] .score-level")?.textContent).toBe("17");

    fireEvent.click(loss);
    expect(document.querySelector(".game-detail")?.hasAttribute("data-closing")).toBe(true);
    fireEvent.click(loss);
    expect(loss.getAttribute("aria-expanded")).toBe("true");
    await waitFor(() => expect(document.querySelector(".game-detail")).toBeNull());
    expect(loss.getAttribute("aria-expanded")).toBe("false");
  });

  it("shows the game's own figures when the whole game cannot be read", async () => {
    installHost({
      get_account: async () => account,
      get_match_history: async () => history,
      get_game: () => Promise.reject("noClient"),
    });
    draw();
    await loaded();
    fireEvent.click(rows()[0]);
    await screen.findByText(/^The whole game \(both teams\)/);
    const figures = document.querySelectorAll(".own-figures dd");
    expect([...figures].map((f) => f.textContent)).toEqual(["11,000", "20,000", "20"]);
  });

  it("breaks the games down by champion with the detail after the card's row", async () => {
    const onOpenChampion = vi.fn();
    installHost({
      get_account: async () => account,
      get_match_history: async () => [
        game({ gameId: 4, championId: 80, opponent: null }),
        game({ gameId: 3, championId: 80 }),
        game({ gameId: 2, championId: 103, opponent: { ...game(), championId: 238 } }),
        game({ gameId: 1, championId: 36, win: false }),
      ],
    });
    draw(offline, { onOpenChampion });
    await loaded();
    fireEvent.click(screen.getByRole("tab", { name: "Champions" }));
    const cards = () => [...document.querySelectorAll<HTMLElement>(".champion-card")];
    expect(cards().map((c) => c.querySelector("b")?.textContent)).toEqual([
      "Pantheon",
      "Ahri",
      "Dr. Mundo",
    ]);

    fireEvent.click(within(cards()[1]).getByRole("button", { name: "Builds and runes" }));
    expect(onOpenChampion).toHaveBeenCalledWith("Ahri");
    expect(cards()[1].getAttribute("aria-expanded")).toBe("false");

    fireEvent.keyDown(cards()[2], { key: "Enter" });
    expect(cards()[2].getAttribute("aria-expanded")).toBe("true");
    const detail = document.querySelector(".breakdown-detail");
    expect(detail?.previousElementSibling).toBe(cards()[2]);
    expect(detail?.textContent).toContain("The lane opponent of these games");

    fireEvent.keyDown(cards()[1], { key: " " });
    expect(cards()[2].getAttribute("aria-expanded")).toBe("false");
    expect(document.querySelector(".breakdown-detail")?.previousElementSibling).toBe(cards()[1]);
    expect(screen.getByText("Average of 1 game")).toBeTruthy();
    expect(screen.getByText("Zed")).toBeTruthy();
  });

  it("offers the match view during champion select, and shows flex as empty", async () => {
    const onOpenMatch = vi.fn();
    installHost({
      get_account: async () => account,
      get_match_history: async () => history.filter((m) => m.queueId === 420),
    });
    draw(previewState("select"), { onOpenMatch });
    fireEvent.click(await screen.findByRole("button", { name: /Champion select is open/ }));
    expect(onOpenMatch).toHaveBeenCalled();
    fireEvent.click(screen.getByRole("tab", { name: "Ranked Flex" }));
    expect(screen.getByText(/^No games yet/)).toBeTruthy();
    expect(screen.getByText("Unranked")).toBeTruthy();
    expect(screen.getByText(/^The line starts with your next ranked game/)).toBeTruthy();
  });
});
