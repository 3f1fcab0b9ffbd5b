// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { MainWindow } from "./MainWindow";
import { previewState } from "./preview/states";
import { renderInPage } from "./testing/render";
import type { BridgeState } from "./types";

// jsdom has no layout: the rail only needs the observers to exist.
beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  Element.prototype.scrollTo ??= () => {};
});

afterEach(cleanup);

function shell(state: BridgeState | null) {
  return (
    <MainWindow
      state={state}
      startView={null}
      startChampion={null}
      language="en"
      onLanguage={() => {}}
      dataVersion="16.13.1"
      simulated
      preview={false}
    />
  );
}

// The view on screen, which must have drawn without the screen guard stepping in. The lookup
// keeps to the sidebar: role queries over a whole home view are slow.
function current() {
  expect(document.querySelector(".guard[role=alert]")).toBeNull();
  const nav = screen.getByRole("navigation");
  return within(nav).getByRole("button", { current: "page" }).textContent;
}

// Each step draws whole views (the home journal, champion select with its advice) in jsdom.
describe("MainWindow", { timeout: 30_000 }, () => {
  it("shows only the loading screen until the first state", () => {
    const { container } = renderInPage(shell(null));
    expect(container.textContent).toBe("Dravine");
    expect(container.querySelector(".titlebar")).toBeNull();
  });

  it("jumps to match when champion select opens, even from settings, and home when it ends", () => {
    const home = previewState("home");
    const select = previewState("select");
    const { rerender } = renderInPage(shell(home));
    expect(current()).toBe("01Home");
    fireEvent.click(screen.getByRole("button", { name: /Settings/ }));
    expect(current()).toBe("04Settings");
    act(() => rerender(shell(select)));
    expect(current()).toBe("03Match");
    fireEvent.click(screen.getByRole("button", { name: /Settings/ }));
    act(() => rerender(shell({ ...select, queueId: 440 })));
    expect(current()).toBe("04Settings");
    act(() => rerender(shell(home)));
    expect(current()).toBe("01Home");
  });

  it("stays on match from champion select through loading into the game, home never drawn", () => {
    const asked: string[] = [];
    window.__DRAVINE__ = {
      invoke: (command) => {
        asked.push(command);
        return new Promise(() => {});
      },
      listen: () => Promise.resolve(() => {}),
      window: {
        isMaximized: () => Promise.resolve(false),
        onResized: () => Promise.resolve(() => {}),
      } as never,
    };
    const select = previewState("select");
    const game = previewState("game");
    const loading: BridgeState = {
      ...select,
      champSelect: null,
      gameflowPhase: "InProgress",
      liveStatus: { kind: "loading" },
    };
    const steps: [string, BridgeState][] = [
      ["champion select", select],
      [
        "game start, nothing from the game yet",
        { ...loading, gameflowPhase: "GameStart", liveStatus: { kind: "noGame" } },
      ],
      ["loading screen", loading],
      ["in game", game],
      ["the game's data drops out for a poll", { ...game, live: null }],
    ];
    try {
      const { rerender } = renderInPage(shell(null));
      for (const [step, state] of steps) {
        act(() => rerender(shell(state)));
        expect([step, current()]).toEqual([step, "03Match"]);
      }
      // The home view never mounted: it never asked for the account or the games.
      const home = ["get_account", "get_match_history"];
      expect(asked.filter((command) => home.includes(command))).toEqual([]);
      act(() =>
        rerender(
          shell({ ...game, live: null, gameflowPhase: "Lobby", liveStatus: { kind: "noGame" } }),
        ),
      );
      expect(current()).toBe("01Home");
    } finally {
      delete window.__DRAVINE__;
    }
  });

  it("marks the match button live and lights the status lamps from the state", () => {
    const { container } = renderInPage(
      shell({ ...previewState("game"), liveStatus: { kind: "error", detail: "x" } }),
    );
    expect(screen.getByRole("button", { name: /Match/ }).querySelector(".live-dot")).toBeTruthy();
    const lines = Array.from(container.querySelectorAll<HTMLElement>(".status-line"));
    expect(
      lines.map((line) => [line.dataset.lamp, line.querySelector(".status-value")?.textContent]),
    ).toEqual([
      ["on", "Connected"],
      ["error", "Error"],
      ["off", "16.13"],
    ]);
    expect(screen.getByText("Simulated statistics")).toBeTruthy();
    expect(screen.queryByText("Preview data")).toBeNull();
  });

  it("draws the title bar left to right with its three named buttons", () => {
    const { container } = renderInPage(shell(previewState("home")));
    expect(container.querySelector(".titlebar")?.getAttribute("dir")).toBe("ltr");
    expect(container.querySelectorAll(".tick")).toHaveLength(12);
    for (const name of ["Minimize", "Maximize", "Close"])
      expect(screen.getByRole("button", { name })).toBeTruthy();
  });
});
