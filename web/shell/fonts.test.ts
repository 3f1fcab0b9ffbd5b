import { describe, expect, it } from "vitest";
import { PAGE_FAMILIES, preloadFonts } from "./fonts";

describe("preloadFonts", () => {
  it("asks every family for the starting language's script and never fails", async () => {
    const asked: string[][] = [];
    const fonts = {
      load: (font: string, text?: string) => {
        asked.push([font, text ?? ""]);
        return font.includes("Sora")
          ? Promise.reject(new Error("broken face"))
          : Promise.resolve([] as FontFace[]);
      },
    };
    await expect(preloadFonts("ru", fonts)).resolves.toBeUndefined();
    expect(asked.map(([font]) => font)).toEqual(PAGE_FAMILIES.map((f) => `14px ${f}`));
    expect(asked.every(([, text]) => text.includes("Aa") && text.includes("Русский"))).toBe(true);
  });
});
