// The home view in Chromium on the preview journal: the LP chart's tooltip, a game's scoreboard
// and the champion breakdown, in English and Arabic. Screenshots go to build/screens/page/.
import { mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch, NORMAL, openPage, settle, WIDE } from "./browser";
import { blankOf, BridgeState } from "../../../web/shell/protocol";
import { game } from "../../../web/views/home/testing";
import { scriptedHost } from "./scriptedHost";

const SCREENS = "build/screens/page";
const LANGUAGES = [
  { code: "en", locale: "en-US", dir: "ltr", yourTeam: "Your team", builds: "Builds and runes" },
  { code: "ar", locale: "ar-EG", dir: "rtl", yourTeam: "فريقك", builds: "التجهيزات والرونات" },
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

/** Scrolls the content area so that `selector` starts near the top of the window. */
async function scrollTo(page: Page, selector: string): Promise<void> {
  await page
    .locator(selector)
    .first()
    .evaluate((el) => {
      const content = el.closest(".content")!;
      content.scrollTop += el.getBoundingClientRect().top - 80;
    });
  await settle(page);
}

/** No game row, scoreboard or card pushes its content past its own edge. */
async function overflowing(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    Array.from(
      document.querySelectorAll<HTMLElement>(".content, .game-row, .score-row, .champion-card"),
    )
      .filter((el) => el.scrollWidth > el.clientWidth + 1)
      .map((el) => `${el.className}: ${el.scrollWidth} > ${el.clientWidth}`),
  );
}

describe.each(LANGUAGES)("preview home in $code", (language) => {
  it("shows the chart's tooltip, opens a game and a champion, without an error", async () => {
    const { context, page, problems } = await openPage(browser, { locale: language.locale });
    try {
      await page.goto(`${url}/?preview=home`);
      await page.locator(".lp-chart").waitFor();
      expect(await page.getAttribute("html", "dir")).toBe(language.dir);
      expect(await page.locator(".home-title").textContent()).toBe("Dravine#EUW");
      await settle(page);

      // The 13th point: a win of 22 LP after the 12th. The chart is laid out again when its
      // width settles (fonts, the scroll bar), so the dot's place is read anew on every try.
      const tooltip = page.locator(".lp-tooltip");
      await expect
        .poll(async () => {
          const dots = (await page.locator(".lp-line").getAttribute("points"))!.split(" ");
          expect(dots).toHaveLength(20);
          const chart = (await page.locator(".lp-chart svg").boundingBox())!;
          const [x, y] = dots[12].split(",").map(Number);
          await page.mouse.move(chart.x + x, chart.y + y);
          await tooltip.waitFor();
          return tooltip.locator(".lp-change").textContent();
        })
        .toMatch(/^\u200e?\+22\sLP$/);
      expect(await page.locator(".lp-dot-strong").count()).toBe(2);
      await page.screenshot({ path: `${SCREENS}/home-chart-${language.code}.png` });
      await page.mouse.move(2, 2);
      await tooltip.waitFor({ state: "detached" });

      const first = page.locator(".game-row").first();
      await first.click();
      expect(await first.getAttribute("aria-expanded")).toBe("true");
      await page.locator(".scoreboard").waitFor();
      expect(await page.locator(".score-row").count()).toBe(10);
      expect(await page.locator(".score-team h4").first().textContent()).toContain(
        language.yourTeam,
      );
      await scrollTo(page, ".game");
      await page.screenshot({ path: `${SCREENS}/home-detail-${language.code}.png` });
      await page.setViewportSize(WIDE);
      await settle(page);
      await page.screenshot({ path: `${SCREENS}/wide/home-detail-${language.code}.png` });
      await page.setViewportSize(NORMAL);

      await page.locator(".history .tab").nth(1).click();
      const cards = page.locator(".champion-card");
      expect(await cards.count()).toBe(7);
      await cards.nth(4).click();
      // Fifth of seven cards in two columns: the detail follows the sixth.
      expect(
        await page
          .locator(".breakdown-detail")
          .evaluate((el) => Array.from(el.parentElement!.children).indexOf(el)),
      ).toBe(6);
      await page.locator(".breakdown-detail .lane-row").first().waitFor();
      await scrollTo(page, ".champion-card");
      await page.screenshot({ path: `${SCREENS}/home-champions-${language.code}.png` });

      await page.setViewportSize({ width: 900, height: NORMAL.height });
      await settle(page);
      // One column at this width: the detail follows its own card.
      await expect
        .poll(() =>
          page
            .locator(".breakdown-detail")
            .evaluate((el) => Array.from(el.parentElement!.children).indexOf(el)),
        )
        .toBe(5);
      await page.locator(".history .tab").first().click();
      await page.locator(".game-row").first().click();
      await page.locator(".scoreboard").waitFor();
      expect(await overflowing(page)).toEqual([]);
      await page.screenshot({ path: `${SCREENS}/home-narrow-${language.code}.png` });

      await page.locator(".history .tab").nth(1).click();
      await page.getByRole("button", { name: language.builds, exact: true }).first().click();
      await page.locator(".champion-header").waitFor();
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});

describe("a long journal", () => {
  it("draws its rows in batches as the list scrolls, down to the oldest game", async () => {
    const games = Array.from({ length: 150 }, (_, i) =>
      game({
        gameId: 1_000 - i,
        gameCreation: 1_700_000_000_000 - i * 3_600_000,
        win: i % 3 !== 0,
        kills: i % 11,
        deaths: 3,
        assists: 6,
        items: [6655, 3020, 0, 0, 0, 0, 3340],
        cs: 200,
      }),
    );
    const host = scriptedHost({
      answers: {
        get_state: { ...blankOf(BridgeState), clientConnected: true, gameflowPhase: "None" },
        get_account: { riotId: "Long#EUW", ranked: [], lpHistory: [] },
        get_match_history: games,
        load_data_pack: null,
        fetch_data_pack: null,
      },
    });
    const { context, page, problems } = await openPage(browser, { init: host });
    try {
      await page.goto(url);
      await page.locator(".game-row").first().waitFor();
      expect(await page.locator(".game").count()).toBeLessThan(150);
      expect(await page.locator(".summary").textContent()).toContain("150 games");
      await expect
        .poll(
          async () => {
            await page.locator(".content").evaluate((el) => (el.scrollTop = el.scrollHeight));
            return page.locator(".game").count();
          },
          { timeout: 20_000 },
        )
        .toBe(150);
      expect(await page.locator(".games-more").count()).toBe(0);
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });
});
