// The overlay page in Chromium: the preview sample in English and Arabic, and inside a scripted
// host that records how the page sizes and places its window. Screenshots go to
// build/screens/page/overlay-*.png.
import { mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch, openPage, settle } from "./browser";
import { scriptedHost } from "./scriptedHost";

const SCREENS = "build/screens/page";
const POSITION_KEY = "dravine.overlay.position";
const url = inject("pageUrl");
let browser: Browser;

beforeAll(async () => {
  mkdirSync(SCREENS, { recursive: true });
  browser = await launch();
});

afterAll(async () => {
  await browser?.close();
});

/** The panel and the backdrop around it, as wide as the overlay window. */
async function shootPanel(page: Page, path: string): Promise<void> {
  const box = (await page.locator(".overlay-panel").boundingBox())!;
  const around = 24;
  await page.screenshot({
    path,
    clip: {
      x: Math.max(box.x - around, 0),
      y: 0,
      width: box.width + 2 * around,
      height: box.y + box.height + around,
    },
  });
}

describe.each([
  { code: "en", locale: "en-US", dir: "ltr", builds: "Most used builds" },
  { code: "ar", locale: "ar-EG", dir: "rtl", builds: "التجهيزات الأكثر استخدامًا" },
])("the preview overlay in $code", (language) => {
  it("shows the game sample over a stand-in for the game without an error", async () => {
    const { context, page, problems } = await openPage(browser, { locale: language.locale });
    try {
      await page.setViewportSize({ width: 364, height: 900 });
      await page.goto(`${url}/?window=overlay`);
      await page.locator(".overlay-panel .overlay-head").waitFor();
      expect(await page.getAttribute("html", "class")).toContain("overlay-window");
      expect(await page.getAttribute("html", "lang")).toBe(language.code);
      expect(await page.getAttribute("html", "dir")).toBe(language.dir);
      expect(await page.locator(".sidebar").count()).toBe(0);
      expect(await page.locator(".overlay-head .overlay-name").textContent()).toBe("Pantheon");
      await page.getByText(language.builds).waitFor();
      expect(await page.locator(".overlay-count").textContent()).toBe("1/4");
      await settle(page);
      await shootPanel(page, `${SCREENS}/overlay-${language.code}.png`);
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});

// The player has two core items and faces a team the advisor has answers for.
function livePlayer(team: string, champion: string, position: string, itemIds: number[] = []) {
  return {
    isActivePlayer: itemIds.length > 0,
    team,
    champion,
    position,
    level: 11,
    kills: 2,
    deaths: 1,
    assists: 3,
    creepScore: 120,
    itemIds,
    isDead: false,
  };
}

const inGame = {
  clientConnected: true,
  clientLocale: "en_US",
  gameflowPhase: "InProgress",
  queueId: 420,
  champSelect: null,
  liveStatus: { kind: "inGame" },
  live: {
    gameTime: 1260,
    gameMode: "CLASSIC",
    mapNumber: 11,
    eventCount: 30,
    players: [
      livePlayer("ORDER", "Pantheon", "TOP", [3142, 6694, 1036]),
      livePlayer("ORDER", "LeeSin", "JUNGLE"),
      livePlayer("ORDER", "Ahri", "MIDDLE"),
      livePlayer("ORDER", "Jinx", "BOTTOM"),
      livePlayer("ORDER", "Nautilus", "UTILITY"),
      livePlayer("CHAOS", "Aatrox", "TOP"),
      livePlayer("CHAOS", "Warwick", "JUNGLE"),
      livePlayer("CHAOS", "Talon", "MIDDLE"),
      livePlayer("CHAOS", "Samira", "BOTTOM"),
      livePlayer("CHAOS", "Nautilus", "UTILITY"),
    ],
  },
  lastError: null,
};

interface Call {
  kind: string;
  name: string;
  args?: unknown[];
}

const windowCalls = (page: Page, name: string) =>
  page.evaluate(
    (wanted) =>
      (window as unknown as { __TEST_HOST__: { calls: Call[] } }).__TEST_HOST__.calls
        .filter((c) => c.kind === "window" && c.name === wanted)
        .map((c) => c.args),
    name,
  );

const emit = (page: Page, event: string, payload: unknown) =>
  page.evaluate(
    ([name, body]) =>
      (
        window as unknown as { __TEST_HOST__: { emit: (e: unknown, p: unknown) => void } }
      ).__TEST_HOST__.emit(name, body),
    [event, payload] as const,
  );

describe("the overlay inside a host", () => {
  it("restores the clamped position, fits the window to the panel and remembers moves", async () => {
    const host = scriptedHost({
      answers: { get_state: inGame, load_data_pack: null },
      scaleFactor: 2,
    });
    const { context, page, problems } = await openPage(browser, { init: host });
    try {
      await page.setViewportSize({ width: 340, height: 440 });
      await page.goto(`${url}/?window=overlay`);
      await page.evaluate(
        ([key]) => localStorage.setItem(key, JSON.stringify({ x: 5000, y: 300 })),
        [POSITION_KEY],
      );
      await page.reload();
      await page.locator(".overlay-answer").first().waitFor();
      expect(await page.locator(".overlay-stage").count()).toBe(0);

      const availWidth = await page.evaluate(() => screen.availWidth);
      expect(await windowCalls(page, "setPosition")).toEqual([
        [Math.max(availWidth - 120, 0), 300],
      ]);

      // The window is as tall as the panel with its margins, at its own width.
      const panelHeight = await page
        .locator(".overlay-panel")
        .evaluate((el) => el.getBoundingClientRect().height);
      const wanted = Math.min(Math.max(Math.ceil(panelHeight + 12), 120), 900);
      await expect
        .poll(async () => (await windowCalls(page, "setSize")).at(-1))
        .toEqual([340, wanted]);

      // A move reported in device pixels is stored in logical ones.
      await emit(page, "window://moved", { x: 600, y: 420 });
      await expect
        .poll(() => page.evaluate((key) => localStorage.getItem(key), POSITION_KEY))
        .toBe(JSON.stringify({ x: 300, y: 210 }));

      await page.setViewportSize({ width: 340, height: wanted });
      await settle(page);
      await page.screenshot({ path: `${SCREENS}/overlay-host-en.png`, omitBackground: true });

      const count = page.locator(".overlay-count");
      const before = await count.textContent();
      await page.getByRole("button", { name: "next build" }).click();
      expect(await count.textContent()).not.toBe(before);

      // The game ends: the panel shrinks to its one line and the window to the least height.
      await emit(page, "bridge://state", { ...inGame, liveStatus: { kind: "noGame" }, live: null });
      await page.getByText("No game in progress.").waitFor();
      await expect
        .poll(async () => (await windowCalls(page, "setSize")).at(-1))
        .toEqual([340, 120]);
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});
