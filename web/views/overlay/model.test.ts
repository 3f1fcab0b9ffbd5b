import { describe, expect, it } from "vitest";
import type {
  BuildOption,
  BuildRecommendation,
  ItemSuggestion,
  RuleReason,
  SituationalAdvice,
} from "../../advisor/types";
import {
  buildSteps,
  counterText,
  currentBuild,
  hasBuildArrows,
  logicalPosition,
  NEXT_STEP,
  overlayAdvice,
  previousStep,
  shareText,
  startingBuild,
  windowHeight,
} from "./model";

/** A build whose core items are owned where the id is in `owned`. */
function build(core: number[], owned: number[] = [], extra: Partial<BuildOption> = {}) {
  return {
    core: core.map((id) => ({ id, owned: owned.includes(id) })),
    path: null,
    ordered: true,
    next: [],
    boots: [],
    slots: [],
    winRate: null,
    share: 0.2,
    ...extra,
  } satisfies BuildOption;
}

function suggestion(id: number): ItemSuggestion {
  return { id, name: `Item ${id}`, cost: 3000, score: 1, reasons: [] };
}

const threat: RuleReason = {
  ruleId: "healing",
  text: { en: "", tr: "" },
  champions: ["Soraka"],
  share: null,
};

function ok(extra: Partial<Extract<SituationalAdvice, { status: "ok" }>> = {}): SituationalAdvice {
  return {
    status: "ok",
    build: null,
    builds: [],
    items: [],
    boots: [],
    unanswered: [],
    plan: [],
    ...extra,
  };
}

const fallback = { builds: [build([1, 2, 3])] } as BuildRecommendation;

describe("overlay advice", () => {
  it("shows the first two of the items and boots, and knows all of them as answers", () => {
    const shown = overlayAdvice(
      ok({ items: [suggestion(10), suggestion(11), suggestion(12)], boots: [suggestion(20)] }),
      fallback,
    );
    expect(shown.answers.map((a) => a.id)).toEqual([10, 11]);
    expect([...shown.answerIds]).toEqual([10, 11, 12, 20]);
    expect(shown.noThreat).toBe(false);
    // Advice that is ok brings its own builds, even none.
    expect(shown.builds).toEqual([]);
  });

  it.each([
    ["ok with an unanswered threat", ok({ unanswered: [threat] }), false, 0],
    ["ok with nothing active", ok(), true, 0],
    ["an unsupported mode", { status: "unsupported-mode", gameMode: "ARAM" }, true, 1],
    ["an unknown champion", { status: "unknown-champion", champion: "Nobody" }, true, 1],
    ["no enemies", { status: "no-enemies" }, true, 1],
  ] as const)("with %s: no-threat text %s, %i fallback builds", (_, advice, noThreat, builds) => {
    const shown = overlayAdvice(advice, fallback);
    expect(shown.answers).toEqual([]);
    expect(shown.noThreat).toBe(noThreat);
    expect(shown.builds).toHaveLength(builds);
  });

  it("has no builds without advice or a recommendation", () => {
    expect(overlayAdvice(null, null).builds).toEqual([]);
  });
});

describe("build cursor", () => {
  // Three builds; the player owns one core item of the first and two of the second.
  const builds = [build([1, 2, 3], [1]), build([4, 5, 6], [4, 5]), build([7, 8, 9])];
  const shown = (cursor: number, list = builds) =>
    counterText(currentBuild(startingBuild(list), cursor, list.length), list.length);

  it("starts at the build with the most owned core items and wraps both ways", () => {
    let cursor = 0;
    expect(shown(cursor)).toBe("2/3");
    cursor += NEXT_STEP;
    expect(shown(cursor)).toBe("3/3");
    cursor += previousStep(builds.length);
    cursor += previousStep(builds.length);
    expect(shown(cursor)).toBe("1/3");

    // Another core item of the first build: a tie, which the earlier build wins; the offset stays.
    const bought = [build([1, 2, 3], [1, 2]), builds[1], builds[2]];
    expect(startingBuild(bought)).toBe(0);
    // The cursor is five steps on (one forward, twice two back): from the first build, the third.
    expect(shown(cursor, bought)).toBe("3/3");
    expect(shown(0, bought)).toBe("1/3");
  });

  it("reads 1/1 with one build and offers no arrows", () => {
    const one = [build([1, 2, 3])];
    expect(shown(0, one)).toBe("1/1");
    expect(shown(5, one)).toBe("1/1");
    expect(hasBuildArrows(1)).toBe(false);
    expect(hasBuildArrows(2)).toBe(true);
  });

  it("starts at the first build when nothing is owned", () => {
    expect(startingBuild([build([1, 2, 3]), build([4, 5, 6])])).toBe(0);
    expect(startingBuild([])).toBe(0);
  });
});

describe("build steps", () => {
  const item = (id: number, share = 0.1) => ({ id, owned: false, share });

  it("puts answers first, keeps the build's order otherwise, cuts to three, drops empty steps", () => {
    const steps = buildSteps(
      build([1, 2, 3], [], {
        boots: [item(3047, 0.351), item(3111, 0.333)],
        slots: [
          { items: [item(41), item(42), item(43), item(44), item(45)] },
          { items: [] },
          { items: [item(61)] },
        ],
      }),
      new Set([44, 3111, 99]),
    );
    expect(steps.map((s) => s.label)).toEqual([
      { key: "rec.boots" },
      { key: "rec.slot", n: 4 },
      { key: "rec.slot", n: 6 },
    ]);
    expect(steps[0].options.map((o) => [o.id, o.answer])).toEqual([
      [3111, true],
      [3047, false],
    ]);
    expect(steps[1].options.map((o) => o.id)).toEqual([44, 41, 42]);
  });

  it("leaves the boots out when the build has none", () => {
    const steps = buildSteps(build([1, 2, 3], [], { slots: [{ items: [item(41)] }] }), new Set());
    expect(steps.map((s) => s.label)).toEqual([{ key: "rec.slot", n: 4 }]);
  });

  it.each([
    [0.351, "35%"],
    [0.005, "1%"],
    [1, "100%"],
    [undefined, null],
    [Number.NaN, null],
  ])("writes a share of %s as %s", (share, text) => {
    expect(shareText(share)).toBe(text);
  });
});

describe("window", () => {
  it.each([
    [0, 120],
    [100, 120],
    [300.2, 313],
    [888, 900],
    [2000, 900],
    [Number.NaN, 120],
  ])("a panel %s px high asks for a window %s px high", (panel, window) => {
    expect(windowHeight(panel)).toBe(window);
  });

  it.each([
    [{ x: 300, y: 200 }, 2, { x: 150, y: 100 }],
    [{ x: 300, y: -30 }, 1.25, { x: 240, y: -24 }],
    [{ x: 300, y: 200 }, 0, null],
    [{ x: 300, y: 200 }, Number.NaN, null],
    [{ x: Number.NaN, y: 200 }, 1, null],
  ])("a move to %o at scale %s is stored as %o", (physical, scale, logical) => {
    expect(logicalPosition(physical, scale)).toEqual(logical);
  });
});
