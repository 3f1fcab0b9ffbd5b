// The game's pictures as the built page shows them, real or our placeholders: on champion select,
// a champion's page and the overlay no two different items share a picture, so a core build reads
// item by item. Screenshots of the builds go to build/screens/pictures/.
import { mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch, openPage, settle } from "./browser";

const SCREENS = "build/screens/pictures";
const url = inject("pageUrl");
let browser: Browser;

beforeAll(async () => {
  mkdirSync(SCREENS, { recursive: true });
  browser = await launch();
});

afterAll(async () => {
  await browser?.close();
});

/** Every item picture on the screen: its name and a digest of the bytes it shows. */
function itemPictures(page: Page): Promise<{ name: string; digest: string }[]> {
  return page.evaluate(async () => {
    const pictures = Array.from(document.querySelectorAll("img")).filter((img) =>
      img.src.includes("/item/"),
    );
    return Promise.all(
      pictures.map(async (img) => {
        const bytes = await (await fetch(img.src)).arrayBuffer();
        const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
        return { name: img.alt, digest: Array.from(hash, (b) => b.toString(16)).join("") };
      }),
    );
  });
}

/** Pictures that show two different items alike. */
function shared(pictures: { name: string; digest: string }[]): string[] {
  const byDigest = new Map<string, Set<string>>();
  for (const { name, digest } of pictures) {
    if (!byDigest.has(digest)) byDigest.set(digest, new Set());
    byDigest.get(digest)!.add(name);
  }
  return [...byDigest.values()].filter((names) => names.size > 1).map((n) => [...n].join(" = "));
}

describe("item pictures", () => {
  it.each([
    { name: "select", query: "?preview=select", size: { width: 1100, height: 720 } },
    {
      name: "champion-Ahri",
      query: "?view=champions&champion=Ahri",
      size: { width: 1100, height: 720 },
    },
    { name: "overlay", query: "?window=overlay", size: { width: 364, height: 900 } },
  ])("tell every item on $name apart", async ({ name, query, size }) => {
    const { context, page, problems } = await openPage(browser);
    try {
      await page.setViewportSize(size);
      await page.goto(`${url}/${query}`);
      const builds = page.locator(".build-grid, .overlay-panel").first();
      await builds.waitFor();
      // The builds' first row at the top of the screen: the cores, then what follows them.
      await builds.evaluate((el) => el.scrollIntoView({ block: "start" }));
      await settle(page);
      await page.screenshot({ path: `${SCREENS}/${name}.png` });
      const pictures = await itemPictures(page);
      expect(pictures.length).toBeGreaterThan(3);
      expect(shared(pictures)).toEqual([]);
      expect(problems).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it("writes an English name standing in for a Turkish one in English capitals", async () => {
    const { context, page } = await openPage(browser, { locale: "tr-TR" });
    try {
      await page.goto(`${url}/?view=champions&champion=Nidalee`);
      await page.locator(".champion-name").waitFor();
      expect(await page.getAttribute("html", "lang")).toBe("tr");
      expect(await page.locator(".champion-name").textContent()).toBe("NIDALEE");
    } finally {
      await context.close();
    }
  });
});
