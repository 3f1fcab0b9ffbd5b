import { describe, expect, it } from "vitest";
import { ENGLISH, languageEntry } from "./languages";
import { hasLocaleChunk, loadLocaleChunk } from "./locales";
import { capsFor, fillPlaceholders, textContext, translator, turkishCaps } from "./text";

describe("t", () => {
  const t = translator({ "rank.record": "{wins} galibiyet, {losses} mağlubiyet", "nav.home": "" });

  it("takes the language's text, else the English one, else the key itself", () => {
    expect(t("rank.record", { wins: 3, losses: 2 })).toBe("3 galibiyet, 2 mağlubiyet");
    // An empty text counts as missing.
    expect(t("nav.home")).toBe("Home");
    expect(t("settings.legal")).toBe("Legal");
    expect(t("no.such.key")).toBe("no.such.key");
    // Only the catalogue's own keys: nothing inherited from Object.
    expect(t("constructor")).toBe("constructor");
    expect(translator(null)("toString")).toBe("toString");
  });

  it("leaves a placeholder as written when its value is missing or null", () => {
    expect(translator(null)("rank.record", { wins: 5 })).toBe("5 wins, {losses} losses");
    expect(translator(null)("rank.record", { wins: 0, losses: null })).toBe(
      "0 wins, {losses} losses",
    );
    expect(translator(null)("rank.record")).toBe("{wins} wins, {losses} losses");
  });

  it.each([
    ["{n} of {n}", { n: 2 }, "2 of 2"],
    ["{a_1}{B2}", { a_1: "x", B2: "" }, "x"],
    ["{not one} {} {-n}", { n: 1 }, "{not one} {} {-n}"],
    ["{name}", { name: "{n}", n: 7 }, "{n}"],
    ["{hasOwnProperty}", {}, "{hasOwnProperty}"],
  ])("fills %j with %j", (text, values, expected) => {
    expect(fillPlaceholders(text, values)).toBe(expected);
  });

  const games = "{n, plural, =0 {no games} one {# game} other {# games}}";
  const arabic =
    "{n, plural, zero {لا مباريات} one {مباراة واحدة} two {مباراتان} few {# مباريات} many {# مباراة} other {# مباراة}}";
  it.each([
    [games, 0, "en", "no games"],
    [games, 1, "en", "1 game"],
    [games, 1045, "en", "1,045 games"],
    [games, "1,045", "en", "1,045 games"],
    [arabic, 1, "ar", "مباراة واحدة"],
    [arabic, 2, "ar", "مباراتان"],
    [arabic, 7, "ar", "7 مباريات"],
    [arabic, 11, "ar", "11 مباراة"],
    [arabic, 100, "ar", "100 مباراة"],
    ["{n, plural, one {# игра} few {# игры} many {# игр} other {# игры}}", 22, "ru", "22 игры"],
    ["{w, plural, other {#}} of {n}, then {n}", 3, "en", "3 of {n}, then {n}"],
  ])("writes %j for %j in %s", (text, n, tag, expected) => {
    const values = text.includes("{w,") ? { w: n } : { n };
    expect(fillPlaceholders(text, values, tag)).toBe(expected);
  });
});

describe("caps", () => {
  it.each([
    // Shaped like the Turkish heading of the most used builds.
    ["Şampiyonun en iyi build'leri", "ŞAMPİYONUN EN İYİ BUILD'LERİ"],
    ["Popüler build'ler", "POPÜLER BUILD'LER"],
    ["League client'ı", "LEAGUE CLIENT'I"],
    ["Ctrl + Shift + V, Windows, online", "CTRL + SHIFT + V, WINDOWS, ONLINE"],
    ["ısı ve iz", "ISI VE İZ"],
  ])("upper-cases Turkish %j as %j", (text, expected) => {
    expect(turkishCaps(text)).toBe(expected);
    expect(capsFor("tr")(text)).toBe(expected);
  });

  it("leaves the text to the style in every other language", () => {
    for (const code of ["en", "de", "az", "zh"])
      expect(capsFor(code)("Builds in the lane")).toBe("Builds in the lane");
  });

  it.skipIf(!hasLocaleChunk("tr"))(
    "keeps BUILD in the Turkish catalogue's builds heading",
    async () => {
      const chunk = await loadLocaleChunk("tr");
      const { t, caps } = textContext(languageEntry("tr"), chunk?.texts ?? null);
      expect(t("rec.builds")).toMatch(/build/i);
      expect(caps(t("rec.builds"))).toContain("BUILD");
      expect(caps(t("rec.builds"))).not.toContain("BUİLD");
    },
  );
});

describe("textContext", () => {
  it("carries the language's tag, game locale and direction", () => {
    const ar = textContext(languageEntry("ar"), null);
    expect([ar.lang, ar.tag, ar.riotLocale, ar.dir]).toEqual(["ar", "ar", "ar_AE", "rtl"]);
    // Without its table a language shows the English texts.
    expect(ar.t("nav.home")).toBe("Home");
    expect(textContext(ENGLISH, null).caps("i")).toBe("i");
  });
});

describe("counts in the catalogues", () => {
  it.each([
    ["en", 1, "1 game"],
    ["en", 1045, "1,045 games"],
    ["de", 1, "1 Spiel"],
    ["de", 2, "2 Spiele"],
    ["fr", 1, "1 partie"],
    ["ar", 1, "مباراة واحدة"],
    ["ar", 2, "مباراتان"],
    ["ar", 5, "5 مباريات"],
    ["ar", 20, "20 مباراة"],
  ])("in %s, %d reads %j", async (code, n, text) => {
    const chunk = code === "en" ? null : await loadLocaleChunk(code);
    const { t } = textContext(languageEntry(code), chunk?.texts ?? null);
    expect(t("ranking.games", { n })).toBe(text);
  });
});
