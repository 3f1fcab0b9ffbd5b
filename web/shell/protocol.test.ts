import { describe, expect, it } from "vitest";
import * as z from "zod";
import { game, point } from "../views/home/testing";
import { previewAccount, previewGameDetail, previewHistory } from "./preview/account";
import { previewInvoke } from "./preview/host";
import { PREVIEW_SAMPLES, previewState } from "./preview/states";
import { blankOf, COMMANDS, EVENTS, LpPoint, refusalCode, StoredMatch } from "./protocol";

/** Parses strictly and names what does not hold. */
function problems(schema: z.ZodType, value: unknown): string | null {
  const read = schema.safeParse(value);
  return read.success ? null : z.prettifyError(read.error);
}

describe("the page's own records hold to the declaration", () => {
  it.each(PREVIEW_SAMPLES)("the preview state %s", (sample) => {
    expect(problems(EVENTS["bridge://state"], previewState(sample))).toBeNull();
  });

  it("the preview account, history and every game's detail", () => {
    const history = previewHistory(0);
    expect(problems(COMMANDS.get_account.answer, previewAccount(0))).toBeNull();
    expect(problems(COMMANDS.get_match_history.answer, history)).toBeNull();
    for (const match of history) {
      expect(problems(COMMANDS.get_game.answer, previewGameDetail(match))).toBeNull();
    }
  });

  it("the preview's answers to the imports and the roster", async () => {
    for (const replace of [true, false]) {
      const answer = await previewInvoke("import_runes", { replace }, 0);
      expect(problems(COMMANDS.import_runes.answer, answer)).toBeNull();
    }
    const roster = await previewInvoke("get_game_roster", {}, 0);
    expect(roster).not.toBeNull();
    expect(problems(COMMANDS.get_game_roster.answer, roster)).toBeNull();
  });

  it("the tests' record builders, with and without a lane opponent and a change of LP", () => {
    const opponent = {
      championId: 7,
      kills: 1,
      deaths: 2,
      assists: 3,
      cs: 4,
      gold: 5,
      damageToChampions: 6,
    };
    for (const match of [game(), game({ opponent })]) {
      expect(problems(COMMANDS.get_match_history.answer, [match])).toBeNull();
    }
    for (const p of [point(), point({ delta: -18 })]) {
      expect(
        problems(COMMANDS.get_account.answer, { riotId: null, ranked: [], lpHistory: [p] }),
      ).toBeNull();
    }
  });
});

describe("blank records", () => {
  const schemas = [
    ...Object.entries(COMMANDS).flatMap(([name, c]) => [
      [`${name} arguments`, c.args],
      [`${name} answer`, c.answer],
    ]),
    ...Object.entries(EVENTS),
  ] as Array<[string, z.ZodType]>;

  it.each(schemas)("%s: the blank value is accepted", (_name, schema) => {
    expect(problems(schema, blankOf(schema))).toBeNull();
  });

  it("keeps fixed lengths and leaves optional members out", () => {
    const match = blankOf(StoredMatch);
    expect(match.spells).toEqual([0, 0]);
    expect(match.items).toHaveLength(7);
    expect(match.opponent).toBeNull();
    expect("delta" in blankOf(LpPoint)).toBe(false);
  });
});

describe("refusal codes", () => {
  it.each([
    ["a declared code", "notYourTurn", "notYourTurn"],
    ["a code in an error", new Error("noClient"), "noClient"],
    ["a code in an object", { code: "nothingHovered" }, "nothingHovered"],
    ["a description", "/lol-champ-select/v1/session: HTTP 500", null],
    ["a code inside a longer text", "error: noClient", null],
    ["nothing", undefined, null],
  ])("%s", (_name, reason, code) => {
    expect(refusalCode(reason)).toBe(code);
  });
});
