// The shell in Chromium: navigation, the language switch and the scroll rail in preview mode;
// the bridge state, account and window operations against a scripted host.
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch, openPage, settle } from "./browser";
import { scriptedHost } from "./scriptedHost";

const url = inject("pageUrl");
let browser: Browser;

beforeAll(async () => {
  browser = await launch();
});

afterAll(async () => {
  await browser?.close();
});

const activeNav = (page: Page) =>
  page.locator(".nav-button[aria-current=page] .nav-label").textContent();

describe("preview mode", () => {
  it("opens on the select sample with the preview tag and moves between views", async () => {
    const { context, page, problems } = await openPage(browser);
    try {
      await page.goto(url);
      await page.locator(".sidebar").waitFor();
      expect(await activeNav(page)).toBe("Match");
      expect(await page.locator(".preview-badge").textContent()).toBe("Preview data");
      expect(await page.locator(".champion-header h1").textContent()).toBe("Pantheon");

      await page.getByRole("button", { name: /Settings/ }).click();
      await page.getByRole("heading", { name: "Settings" }).waitFor();
      expect(await activeNav(page)).toBe("Settings");

      await page.getByRole("button", { name: /Champions/ }).click();
      await page.locator(".champion-tile", { hasText: "Ahri" }).click();
      expect(await page.locator(".champion-header h1").textContent()).toBe("Ahri");
      await page.getByRole("button", { name: /Champions/ }).click();
      await page.locator(".champion-grid").waitFor();

      await page.getByRole("button", { name: /Home/ }).click();
      await page.getByRole("tab", { name: "Champions" }).click();
      await page
        .locator(".champion-card")
        .first()
        .getByRole("button", { name: "Builds and runes", exact: true })
        .click();
      expect(await activeNav(page)).toBe("Champions");
      expect(await page.locator(".champion-header h1").textContent()).toBe("Pantheon");
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("switches the language in settings and keeps the choice across a reload", async () => {
    const { context, page, problems } = await openPage(browser, { locale: "en-US" });
    const home = page.locator(".nav-button").first().locator(".nav-label");
    const direction = async () => [
      await page.getAttribute("html", "lang"),
      await page.getAttribute("html", "dir"),
    ];
    try {
      await page.goto(`${url}/?view=settings`);
      expect(await home.textContent()).toBe("Home");
      await page.getByRole("button", { name: /日本語/ }).click();
      await expect.poll(() => home.textContent()).toBe("ホーム");
      expect(await direction()).toEqual(["ja", "ltr"]);
      expect(await page.getByRole("button", { name: /日本語/ }).getAttribute("aria-pressed")).toBe(
        "true",
      );
      await page.getByRole("button", { name: /العربية/ }).click();
      await expect.poll(() => home.textContent()).toBe("الرئيسية");
      expect(await direction()).toEqual(["ar", "rtl"]);
      expect(await page.locator(".legal").getAttribute("dir")).toBe("ltr");
      await page.reload();
      await page.locator(".sidebar").waitFor();
      expect(await home.textContent()).toBe("الرئيسية");
      expect(await direction()).toEqual(["ar", "rtl"]);
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("shows a scroll rail for long content that follows drags and presses, and none for short", async () => {
    const { context, page } = await openPage(browser);
    try {
      await page.goto(`${url}/?preview=select`);
      await settle(page);
      const rail = page.locator(".rail");
      const thumb = page.locator(".rail-thumb");
      const content = page.locator(".content");
      const metrics = () =>
        content.evaluate((el) => ({
          top: el.scrollTop,
          overflow: el.scrollHeight - el.clientHeight,
          client: el.clientHeight,
          height: el.scrollHeight,
        }));
      const start = await metrics();
      expect(start.overflow).toBeGreaterThan(1);
      const railBox = (await rail.boundingBox())!;
      const thumbBox = (await thumb.boundingBox())!;
      expect(thumbBox.height).toBeCloseTo(
        Math.max(28, (railBox.height * start.client) / start.height),
        0,
      );

      const travel = railBox.height - thumbBox.height;
      await page.mouse.move(thumbBox.x + thumbBox.width / 2, thumbBox.y + 5);
      await page.mouse.down();
      await page.mouse.move(thumbBox.x + thumbBox.width / 2, thumbBox.y + 5 + 60, { steps: 4 });
      await page.mouse.up();
      expect((await metrics()).top).toBeCloseTo((60 * start.overflow) / travel, -1);

      await page.mouse.click(railBox.x + railBox.width / 2, railBox.y + railBox.height - 2);
      await expect.poll(async () => (await metrics()).top).toBeGreaterThan(start.overflow - 2);

      await page.goto(`${url}/?preview=home&view=match`);
      await page.locator(".idle-view").waitFor();
      expect(await rail.getAttribute("data-hidden")).not.toBeNull();
    } finally {
      await context.close();
    }
  });
});

const idle = {
  clientConnected: false,
  clientLocale: null,
  gameflowPhase: null,
  queueId: null,
  champSelect: null,
  liveStatus: { kind: "noGame" },
  live: null,
  lastError: null,
};

const host = scriptedHost({
  answers: {
    get_state: idle,
    get_account: { riotId: "Tester#EUW", ranked: [], lpHistory: [] },
    get_match_history: [],
    load_data_pack: null,
    fetch_data_pack: null,
  },
});

async function emit(page: Page, event: string, payload: unknown): Promise<void> {
  await page.evaluate(
    ([name, body]) =>
      (
        window as unknown as { __TEST_HOST__: { emit: (e: unknown, p: unknown) => void } }
      ).__TEST_HOST__.emit(name, body),
    [event, payload] as const,
  );
}

async function calls(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    (window as unknown as { __TEST_HOST__: { calls: { name: string }[] } }).__TEST_HOST__.calls.map(
      (c) => c.name,
    ),
  );
}

describe("inside a host", () => {
  it("follows the bridge state: to match for champion select, settings kept, home after", async () => {
    const { context, page, problems } = await openPage(browser, { init: host });
    try {
      await page.goto(url);
      await page.locator(".sidebar").waitFor();
      expect(await activeNav(page)).toBe("Home");
      expect(await page.locator(".preview-badge").count()).toBe(0);
      expect(
        await page.locator(".status-line").first().locator(".status-value").textContent(),
      ).toBe("Not found");
      await page.getByRole("heading", { name: "Tester#EUW" }).waitFor();

      const champSelect = {
        queueId: 420,
        isRankedSoloDuo: false,
        timerPhase: "BAN_PICK",
        myTeam: [
          {
            label: "You",
            isLocalPlayer: true,
            cellId: 0,
            championId: 103,
            championPickIntent: 0,
            assignedPosition: "middle",
            spell1Id: 4,
            spell2Id: 14,
          },
        ],
        theirTeam: [{ cellId: 5, championId: 36 }],
        myBans: [],
        theirBans: [],
        myBan: null,
      };
      await emit(page, "bridge://state", {
        ...idle,
        clientConnected: true,
        gameflowPhase: "ChampSelect",
        champSelect,
      });
      await expect.poll(() => activeNav(page)).toBe("Match");
      expect(await page.locator(".champion-header h1").textContent()).toBe("Ahri");
      expect(await page.locator(".nav-button .live-dot").count()).toBe(1);

      await page.getByRole("button", { name: /Settings/ }).click();
      await emit(page, "bridge://state", {
        ...idle,
        clientConnected: true,
        gameflowPhase: "ChampSelect",
        champSelect: { ...champSelect, timerPhase: "FINALIZATION" },
      });
      expect(await activeNav(page)).toBe("Settings");
      await emit(page, "bridge://state", {
        ...idle,
        clientConnected: true,
        gameflowPhase: "Lobby",
      });
      await expect.poll(() => activeNav(page)).toBe("Home");

      // The home view asks for the account when it appears and again on every update.
      const asked = async () => (await calls(page)).filter((c) => c === "get_account").length;
      const before = await asked();
      await emit(page, "account://updated", null);
      await expect.poll(asked).toBe(before + 1);
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("minimizes, maximizes and restores, and closes the window from the title bar", async () => {
    const { context, page } = await openPage(browser, { init: host });
    try {
      await page.goto(url);
      await page.getByRole("button", { name: "Minimize" }).click();
      await page.getByRole("button", { name: "Maximize" }).click();
      await page.getByRole("button", { name: "Restore" }).click();
      await page.getByRole("button", { name: "Maximize" }).waitFor();
      await page.getByRole("button", { name: "Close" }).click();
      const windowCalls = (await calls(page)).filter((c) =>
        ["minimize", "toggleMaximize", "close"].includes(c),
      );
      expect(windowCalls).toEqual(["minimize", "toggleMaximize", "toggleMaximize", "close"]);
      expect(await page.locator(".titlebar").getAttribute("data-drag-region")).not.toBeNull();
    } finally {
      await context.close();
    }
  });
});
