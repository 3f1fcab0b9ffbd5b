// No label, number or name is cut at the window's own size, in languages of every script and
// length. Only an over-long name may end in an ellipsis, with the whole name as its tooltip.
// Screenshots go to build/screens/page/fit/.
import { mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch, NORMAL, openPage, settle } from "./browser";

const SCREENS = "build/screens/page/fit";
/** Each sample's address, and what to open in it before measuring. */
const SAMPLES: { name: string; query: string; open?: string; wait?: string }[] = [
  { name: "select", query: "?preview=select" },
  { name: "pick", query: "?preview=pick" },
  { name: "ban", query: "?preview=ban" },
  { name: "home", query: "?preview=home" },
  { name: "home-detail", query: "?preview=home", open: ".game-row", wait: ".scoreboard" },
  { name: "game", query: "?preview=game" },
  { name: "settings", query: "?view=settings" },
  { name: "idle", query: "?preview=home&view=match" },
  { name: "champions-list", query: "?view=champions" },
  { name: "champion-Ahri", query: "?view=champions&champion=Ahri" },
  { name: "champion-Yasuo", query: "?view=champions&champion=Yasuo" },
];
const LANGUAGES = ["en-US", "ar-EG", "ja-JP", "de-DE", "ko-KR", "ru-RU"];

/** Every element on screen whose content does not fit its box, described for the failure. */
function cutTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const cut: string[] = [];
    const clips = (value: string) => value !== "visible";
    const scrolls = (value: string) => value === "auto" || value === "scroll";
    for (const el of Array.from(document.querySelectorAll<HTMLElement>("body *"))) {
      if (el instanceof SVGElement || el.closest("svg")) continue;
      const style = getComputedStyle(el);
      if (style.display === "inline" || style.display === "contents") continue;
      if (style.visibility === "hidden" || el.getClientRects().length === 0) continue;
      if (scrolls(style.overflowX) || scrolls(style.overflowY)) continue;
      const wide = el.scrollWidth > el.clientWidth + 1;
      const tall = clips(style.overflowY) && el.scrollHeight > el.clientHeight + 1;
      if (!wide && !tall) continue;
      const text = (el.textContent ?? "").trim();
      // The one allowed cut: a name ending in an ellipsis, whole in its tooltip.
      const tooltip = el.closest<HTMLElement>("[title]")?.title ?? "";
      if (style.textOverflow === "ellipsis" && text !== "" && tooltip.includes(text)) continue;
      const name = `${el.tagName.toLowerCase()}.${Array.from(el.classList).join(".")}`;
      cut.push(`${name} "${text.slice(0, 40)}" ${el.scrollWidth}>${el.clientWidth}`);
    }
    return cut;
  });
}

const url = inject("pageUrl");
let browser: Browser;

beforeAll(async () => {
  mkdirSync(SCREENS, { recursive: true });
  browser = await launch();
});

afterAll(async () => {
  await browser?.close();
});

describe.each(LANGUAGES)("at 1100 × 720 in %s", (locale) => {
  it("every sample fits its texts", async () => {
    const { context, page } = await openPage(browser, { locale });
    const found: Record<string, string[]> = {};
    try {
      for (const sample of SAMPLES) {
        await page.setViewportSize(NORMAL);
        await page.goto(`${url}/${sample.query}`);
        await page.locator(".sidebar").waitFor();
        if (sample.open) {
          await page.locator(sample.open).first().click();
          await page
            .locator(sample.wait ?? sample.open)
            .first()
            .waitFor();
        }
        await settle(page);
        const cut = await cutTexts(page);
        if (cut.length > 0) found[sample.name] = cut;
        await page.screenshot({
          path: `${SCREENS}/${sample.name}-${locale.slice(0, 2)}.png`,
          fullPage: true,
        });
      }
    } finally {
      await context.close();
    }
    expect(found).toEqual({});
  });
});
