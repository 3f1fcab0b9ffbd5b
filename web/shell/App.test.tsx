// @vitest-environment jsdom
// The whole page inside a scripted host: the data line says the built-in statistics are simulated
// until a verified data pack replaces them.
import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { loadBuiltInData } from "../data/builtin";
import { buildsDoc, championsDoc, makePack } from "../data/testing/fixtures";
import { readPageQuery } from "./pageQuery";
import { previewState } from "./preview/states";

let releasePack: (pack: unknown) => void = () => {};
const packAnswer = new Promise((resolve) => (releasePack = resolve));

const answers: Record<string, () => Promise<unknown>> = {
  get_state: async () => previewState("home"),
  get_account: async () => ({ riotId: null, ranked: [], lpHistory: [] }),
  get_match_history: async () => [],
  load_data_pack: () => packAnswer,
  fetch_data_pack: async () => null,
};

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  Element.prototype.scrollTo ??= () => {};
  const done = async () => null;
  Object.defineProperty(window, "__DRAVINE__", {
    configurable: true,
    value: {
      invoke: (command: string) => answers[command]?.() ?? Promise.reject("unknown"),
      listen: async () => () => {},
      window: {
        minimize: done,
        toggleMaximize: done,
        close: done,
        isMaximized: async () => false,
        onResized: async () => () => {},
        setSize: done,
        setPosition: done,
        onMoved: async () => () => {},
        scaleFactor: async () => 1,
        startDragging: done,
      },
    },
  });
});

afterAll(() => {
  cleanup();
  delete (window as { __DRAVINE__?: unknown }).__DRAVINE__;
});

describe("App", () => {
  it("marks the built-in statistics as simulated until a verified pack replaces them", async () => {
    const { App } = await import("./App");
    const { MainApp } = await import("./MainApp");
    await loadBuiltInData(); // as the page does before it starts
    render(<App query={readPageQuery("")} Window={MainApp} />);
    await screen.findByText("Simulated statistics");
    expect(screen.getByText("16.13")).toBeTruthy();
    releasePack(
      await makePack({
        champions: championsDoc("16.14.1"),
        builds: buildsDoc("16.14", 40000),
        manifest: { builtAt: "verified" },
      }),
    );
    await waitFor(() => expect(screen.queryByText("Simulated statistics")).toBeNull());
    expect(screen.getByText("16.14")).toBeTruthy();
  });
});
