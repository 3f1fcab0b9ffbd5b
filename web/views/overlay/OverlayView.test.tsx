// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { builtInData, loadBuiltInData } from "../../data/builtin";
import { previewState } from "../../shell/preview/states";
import { OVERLAY_POSITION_KEY } from "../../shell/preferences";
import { renderInPage } from "../../shell/testing/render";
import type { LiveGame } from "../../shell/types";
import { OverlayView } from "./OverlayView";

await loadBuiltInData();
const data = builtInData();
const sample = previewState("game").live!;

/** The sample game with the active player holding other items and facing another team. */
function game(items: number[], enemies?: string[]): LiveGame {
  let enemy = 0;
  return {
    ...sample,
    players: sample.players.map((p) => {
      if (p.isActivePlayer) return { ...p, itemIds: items };
      if (enemies && p.team !== "ORDER") return { ...p, champion: enemies[enemy++] };
      return p;
    }),
  };
}

const draw = (live: LiveGame | null) => renderInPage(<OverlayView live={live} />, { data });

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

afterEach(() => {
  cleanup();
  delete window.__DRAVINE__;
  localStorage.clear();
});

describe("overlay view", () => {
  it("holds only the no-game line without a game", () => {
    const { container } = draw(null);
    expect(container.textContent).toBe("No game in progress.");
    expect(container.querySelector("[data-drag-region]")).toBeNull();
  });

  it("shows the player's champion, the threat nothing answers, the build and the skill order", () => {
    const { container } = draw(sample);
    const head = container.querySelector("[data-drag-region]")!;
    expect(head.textContent).toBe("PantheonCtrl + Shift + V");
    expect(screen.getByText(/Strong healing on the enemy team/)).toBeTruthy();
    expect(screen.getByText("Nothing in this champion's item pool answers it.")).toBeTruthy();
    expect(screen.queryByText(/No situational item stands out/)).toBeNull();

    expect(container.querySelector(".overlay-count")?.textContent).toBe("1/4");
    fireEvent.click(screen.getByRole("button", { name: "next build" }));
    expect(container.querySelector(".overlay-count")?.textContent).toBe("2/4");
    fireEvent.click(screen.getByRole("button", { name: "previous build" }));
    fireEvent.click(screen.getByRole("button", { name: "previous build" }));
    expect(container.querySelector(".overlay-count")?.textContent).toBe("4/4");

    expect(container.querySelector(".overlay-hint")?.textContent).toBe(
      "Tab + click the arrows · drag the top to move it",
    );
    const skills = container.querySelector(".overlay-skills")!;
    expect(within(skills as HTMLElement).getByText("Skill order")).toBeTruthy();
    expect(skills.querySelector(".skill-priority")?.textContent).toBe("E›Q›W");
  });

  it("shows two answers, marks answers among the options and the owned core items", () => {
    const { container } = draw(
      game([3142, 6694], ["Aatrox", "Warwick", "Talon", "Samira", "Nautilus"]),
    );
    const answers = container.querySelectorAll(".overlay-answer");
    expect([...answers].map((a) => a.querySelector(".overlay-item-name")?.textContent)).toEqual([
      "Guardian Angel",
      "Edge of Night",
    ]);
    expect(answers[0].textContent).toMatch(/of the enemy team's damage is physical/);
    expect(container.querySelectorAll(".overlay-core .item-icon.owned")).toHaveLength(2);
    const firstOption = (step: number) =>
      container.querySelectorAll(".overlay-options")[step].querySelector(".item-icon");
    // Item 4 of the first build: Guardian Angel comes forward from second place.
    expect(firstOption(1)?.getAttribute("title")).toBe("Guardian Angel · Answers the enemy team");

    // The second build's boots: Plated Steelcaps answers too, although not among the two shown.
    fireEvent.click(screen.getByRole("button", { name: "next build" }));
    expect(firstOption(0)?.getAttribute("title")).toBe("Plated Steelcaps · Answers the enemy team");
  });

  it("says nothing stands out, with one build and the short hint, in an unsupported mode", () => {
    const aram = { ...sample, gameMode: "ARAM" };
    // Every role of the champion keeps only its most used build.
    const pantheon = data.builds!.champions.Pantheon!;
    const oneBuild = {
      ...data,
      builds: {
        ...data.builds!,
        champions: {
          ...data.builds!.champions,
          Pantheon: Object.fromEntries(
            Object.entries(pantheon).map(([role, stats]) => [
              role,
              { ...stats, builds: stats.builds.slice(0, 1) },
            ]),
          ),
        },
      },
    };
    const { container } = renderInPage(<OverlayView live={aram} />, { data: oneBuild });
    expect(
      screen.getByText("No situational item stands out against this enemy team."),
    ).toBeTruthy();
    expect(container.querySelector(".overlay-count")?.textContent).toBe("1/1");
    expect(screen.queryByRole("button")).toBeNull();
    expect(container.querySelector(".overlay-hint")?.textContent).toBe(
      "Tab + drag the top to move it",
    );
  });
});

describe("inside the host", () => {
  it("moves the window to the remembered place and sizes it; preview leaves it alone", async () => {
    const preview = draw(sample);
    expect(preview.container.querySelector(".overlay-stage .overlay-panel")).not.toBeNull();
    cleanup();

    const calls: string[] = [];
    const op =
      (name: string) =>
      async (...args: number[]) =>
        void calls.push(`${name} ${args.join(",")}`);
    Object.defineProperties(window.screen, {
      availWidth: { configurable: true, value: 1920 },
      availHeight: { configurable: true, value: 1080 },
    });
    localStorage.setItem(OVERLAY_POSITION_KEY, '{"x":5000,"y":40}');
    window.__DRAVINE__ = {
      invoke: () => Promise.reject("unknown"),
      listen: async () => () => {},
      window: {
        setSize: op("setSize"),
        setPosition: op("setPosition"),
        onMoved: async () => () => {},
        scaleFactor: async () => 1,
      } as never,
    };
    const { container } = draw(sample);
    expect(container.querySelector(".overlay-stage")).toBeNull();
    await waitFor(() => expect(calls).toHaveLength(2));
    // jsdom lays nothing out: the panel has no height, so the window gets the least.
    expect(calls).toEqual(["setPosition 1800,40", `setSize ${window.innerWidth},120`]);
  });
});
