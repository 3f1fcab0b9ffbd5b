// The views as a player meets them inside a host: imports that stay with their champion, the
// match view through a game's loading, a standing not known yet, bans, the champions browser's
// way back, search by nickname and the overlay taking clicks. Screenshots of each go to
// build/screens/page/views/ (maximized ones to views/wide/).
import { mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { previewState } from "../../../web/shell/preview/states";
import type { BridgeState } from "../../../web/shell/types";
import { launch, NORMAL, openPage, settle, WIDE } from "./browser";
import { scriptedHost } from "./scriptedHost";

const SCREENS = "build/screens/page/views";
const url = inject("pageUrl");
let browser: Browser;

beforeAll(async () => {
  mkdirSync(`${SCREENS}/wide`, { recursive: true });
  browser = await launch();
});

afterAll(async () => {
  await browser?.close();
});

const select = previewState("select");

function host(state: BridgeState): string {
  return scriptedHost({
    answers: {
      get_state: state,
      get_account: { riotId: null, ranked: [], lpHistory: [] },
      get_match_history: [],
      get_game_roster: null,
      load_data_pack: null,
      fetch_data_pack: null,
      import_runes: { status: "imported" },
      import_item_set: null,
    },
  });
}

async function emit(page: Page, state: BridgeState): Promise<void> {
  await page.evaluate(
    (body) =>
      (
        window as unknown as { __TEST_HOST__: { emit: (e: string, p: unknown) => void } }
      ).__TEST_HOST__.emit("bridge://state", body),
    state,
  );
}

/** The page at both sizes, settled. */
async function shoot(page: Page, name: string): Promise<void> {
  await settle(page);
  await page.screenshot({ path: `${SCREENS}/${name}.png` });
  await page.setViewportSize(WIDE);
  await settle(page);
  await page.screenshot({ path: `${SCREENS}/wide/${name}.png` });
  await page.setViewportSize(NORMAL);
}

const activeNav = (page: Page) =>
  page.locator(".nav-button[aria-current=page] .nav-label").textContent();

describe("inside a host", () => {
  it("an import reads as imported for its champion only", async () => {
    const { context, page, problems } = await openPage(browser, { init: host(select) });
    try {
      await page.goto(url);
      const first = page.getByRole("button", { name: "Import runes + spells" }).first();
      await first.click();
      await page.getByRole("button", { name: "Imported" }).waitFor();
      await page.locator(".rune-card").first().scrollIntoViewIfNeeded();
      await shoot(page, "imports-done");
      const me = select.champSelect!.myTeam.find((c) => c.isLocalPlayer)!;
      await emit(page, {
        ...select,
        champSelect: {
          ...select.champSelect!,
          myTeam: select.champSelect!.myTeam.map((c) => (c === me ? { ...c, championId: 103 } : c)),
        },
      });
      await page.locator("img[alt=Ahri]").first().waitFor();
      expect(await page.getByRole("button", { name: "Imported" }).count()).toBe(0);
      await page.locator(".rune-card").first().scrollIntoViewIfNeeded();
      await shoot(page, "imports-other-champion");
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("stays on the match view while the game loads, and shows the player's hovered ban", async () => {
    const hovering: BridgeState = {
      ...select,
      champSelect: { ...select.champSelect!, myBan: { championId: 36, inProgress: true } },
    };
    const { context, page, problems } = await openPage(browser, { init: host(hovering) });
    try {
      await page.goto(url);
      await page.locator(".ban[data-hovered]").waitFor();
      await shoot(page, "select-bans");
      await emit(page, {
        ...select,
        champSelect: null,
        gameflowPhase: "InProgress",
        liveStatus: { kind: "loading" },
      });
      await page.locator(".roster-view").waitFor();
      expect(await activeNav(page)).toBe("Match");
      await shoot(page, "match-loading");
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("without a client and nothing stored, the standing is not known yet", async () => {
    const none: BridgeState = { ...previewState("home"), clientConnected: false };
    const { context, page, problems } = await openPage(browser, { init: host(none) });
    try {
      await page.goto(url);
      await page.getByText("Not known yet").waitFor();
      expect(await page.getByText("Unranked").count()).toBe(0);
      await shoot(page, "home-rank-unknown");
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});

describe("the champions browser in preview", () => {
  it("comes back to the ranking as it was left, and finds a champion by its nickname", async () => {
    const { context, page, problems } = await openPage(browser);
    try {
      await page.goto(`${url}/?view=champions`);
      await page.getByRole("tab", { name: "Ranking" }).click();
      await page.getByRole("tab", { name: /Top/ }).click();
      await page.getByRole("tab", { name: "Pick rate" }).click();
      await page.getByRole("tab", { name: "Win rate" }).click();
      await shoot(page, "ranking-note");
      await page.getByRole("tab", { name: "Pick rate" }).click();
      await page.locator(".ranking-row").first().click();
      await page.locator(".champion-page").waitFor();
      await shoot(page, "champion-back");
      await page.keyboard.press("Escape");
      await page.locator(".ranking-row").first().waitFor();
      const selected = await page.locator("[role=tab][aria-selected=true]").allTextContents();
      expect(selected.join(" | ")).toMatch(/^Ranking \| Top.* \| Pick rate$/);
      await shoot(page, "ranking-kept");

      await page.getByRole("tab", { name: "All champions" }).click();
      await page.getByRole("searchbox").fill("mf");
      await shoot(page, "search-mf");
      await page.getByRole("searchbox").press("Enter");
      await page.locator(".champion-page").waitFor();
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("the overlay lights up where it takes clicks", async () => {
    const { context, page, problems } = await openPage(browser);
    try {
      await page.goto(`${url}/?window=overlay`);
      const panel = page.locator(".overlay-panel");
      await panel.waitFor();
      await panel.hover();
      await settle(page);
      await page.screenshot({ path: `${SCREENS}/overlay-takes-clicks.png` });
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});
