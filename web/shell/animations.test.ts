import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { describe, expect, it } from "vitest";

const WEB = new URL("..", import.meta.url).pathname;

// The web view draws in software: an animation that never ends repaints the window all the
// while (an endless pulse in a game cost 40 % of a core). Only the loading screen's bar sweeps
// for ever, and only until the first state is in.
const ENDLESS_ALLOWED = [".loading-bar::after"];

function styleSheets(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory())
      return ["dist", "public"].includes(entry.name) ? [] : styleSheets(path);
    return entry.name.endsWith(".css") ? [path] : [];
  });
}

/** The rules whose animation repeats for ever, as "file: selector". */
function endlessAnimations(file: string, css: string): string[] {
  const found: string[] = [];
  const text = css.replace(/\/\*[\s\S]*?\*\//g, "");
  for (const [, selector, body] of text.matchAll(/([^{}]*)\{([^{}]*)\}/g)) {
    const endless = body
      .split(";")
      .some((d) => /^\s*animation(-iteration-count)?\s*:/.test(d) && /\binfinite\b/.test(d));
    if (endless) found.push(`${file}: ${selector.trim()}`);
  }
  return found;
}

describe("the page's animations", () => {
  it("end, but for the loading screen's bar", () => {
    const endless = styleSheets(WEB).flatMap((path) =>
      endlessAnimations(relative(WEB, path), readFileSync(path, "utf8")),
    );
    expect(endless.map((rule) => rule.split(": ")[1])).toEqual(ENDLESS_ALLOWED);
  });

  it("are found endless in either declaration, inside media rules too", () => {
    const css = `
      .a { animation: pulse 1s infinite; }
      @media (min-width: 1px) { .b { animation-iteration-count: infinite } }
      .c { animation: pulse 1s 3; /* not infinite */ }
      .d { transition: opacity 1s; }`;
    expect(endlessAnimations("x.css", css)).toEqual(["x.css: .a", "x.css: .b"]);
  });
});
