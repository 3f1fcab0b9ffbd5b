// The built page in Chromium, in preview mode: every sample in three languages at the window's
// normal and maximized sizes. Screenshots go to build/screens/page/ (maximized ones to wide/).
import { mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser } from "playwright-core";
import { launch, NORMAL, openPage, settle, WIDE } from "./browser";

const SCREENS = "build/screens/page";
const SHOTS = [
  { name: "select", query: "?preview=select" },
  { name: "pick", query: "?preview=pick" },
  { name: "ban", query: "?preview=ban" },
  { name: "home", query: "?preview=home" },
  { name: "loading", query: "?preview=loading" },
  { name: "game", query: "?preview=game" },
  { name: "postgame", query: "?preview=postgame" },
  { name: "settings", query: "?view=settings" },
  { name: "idle", query: "?preview=home&view=match" },
  { name: "champions-list", query: "?view=champions" },
  { name: "champion-Ahri", query: "?view=champions&champion=Ahri" },
];
const LANGUAGES = [
  { code: "en", locale: "en-US", dir: "ltr" },
  { code: "ar", locale: "ar-EG", dir: "rtl" },
  { code: "ja", locale: "ja-JP", dir: "ltr" },
];

const url = inject("pageUrl");
let browser: Browser;

beforeAll(async () => {
  mkdirSync(`${SCREENS}/wide`, { recursive: true });
  browser = await launch();
});

afterAll(async () => {
  await browser?.close();
});

describe.each(LANGUAGES)("preview samples in $code", (language) => {
  it("each renders in the system language without an error", async () => {
    const { context, page, problems } = await openPage(browser, { locale: language.locale });
    try {
      for (const shot of SHOTS) {
        await page.setViewportSize(NORMAL);
        await page.goto(`${url}/${shot.query}`);
        await page.locator(".sidebar").waitFor();
        expect(await page.getAttribute("html", "lang"), shot.name).toBe(language.code);
        expect(await page.getAttribute("html", "dir"), shot.name).toBe(language.dir);
        await settle(page);
        await page.screenshot({ path: `${SCREENS}/${shot.name}-${language.code}.png` });
        await page.setViewportSize(WIDE);
        await settle(page);
        await page.screenshot({ path: `${SCREENS}/wide/${shot.name}-${language.code}.png` });
        expect(problems, shot.name).toEqual([]);
      }
    } finally {
      await context.close();
    }
  });
});

describe.each(LANGUAGES.slice(0, 2))("champions ranking in $code", (language) => {
  it("opens on the middle lane, sorts by pick rate and opens a champion", async () => {
    const { context, page, problems } = await openPage(browser, { locale: language.locale });
    try {
      await page.goto(`${url}/?view=champions`);
      await page.locator(".champions-head [role=tab]").nth(1).click();
      await page.locator(".ranking-row").first().waitFor();
      await settle(page);
      await page.screenshot({ path: `${SCREENS}/champions-ranking-${language.code}.png` });
      await page.setViewportSize(WIDE);
      await settle(page);
      expect(await page.locator(".ranking-games").first().isVisible()).toBe(true);
      await page.screenshot({ path: `${SCREENS}/wide/champions-ranking-${language.code}.png` });
      await page.setViewportSize({ width: 1000, height: NORMAL.height });
      expect(await page.locator(".ranking-games").first().isVisible()).toBe(false);
      await page.locator(".ranking-row").first().click();
      await page.locator(".champion-page").waitFor();
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});
