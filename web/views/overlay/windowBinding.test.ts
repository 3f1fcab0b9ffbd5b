// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { HostEvent } from "../../shell/bridge";
import { OVERLAY_POSITION_KEY, type PreferenceStorage } from "../../shell/preferences";
import { fitWindowToPanel, rememberWindowPosition, type OverlayWindowOps } from "./windowBinding";

type Moved = (e: HostEvent<{ x: number; y: number }>) => void;

/** Window operations that record what they were asked; scale factors answer when told to. */
function fakeWindow() {
  const calls: [string, number, number][] = [];
  const moved: Moved[] = [];
  const scales: ((scale: number) => void)[] = [];
  let unlistened = 0;
  const ops: OverlayWindowOps = {
    setSize: async (w, h) => void calls.push(["setSize", w, h]),
    setPosition: async (x, y) => void calls.push(["setPosition", x, y]),
    onMoved: async (handler) => {
      moved.push(handler);
      return () => void unlistened++;
    },
    scaleFactor: () => new Promise((resolve) => scales.push(resolve)),
  };
  return {
    ops,
    calls,
    scales,
    move: (x: number, y: number) => moved.forEach((handler) => handler({ payload: { x, y } })),
    unlistened: () => unlistened,
  };
}

function memory(entries: Record<string, string> = {}) {
  return {
    entries,
    getItem: (key: string) => entries[key] ?? null,
    setItem: (key: string, value: string) => void (entries[key] = value),
  };
}

const broken: PreferenceStorage = {
  getItem: () => {
    throw new Error("denied");
  },
  setItem: () => {
    throw new Error("full");
  },
};

const screen = { availWidth: 1920, availHeight: 1080 };
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("window position", () => {
  it.each([
    ['{"x":5000,"y":300}', [["setPosition", 1800, 300]]],
    ['{"x":40,"y":5000}', [["setPosition", 40, 1000]]],
    ["not json", []],
    ['{"x":"40","y":5}', []],
  ])("restores %s with %j", async (stored, calls) => {
    const host = fakeWindow();
    rememberWindowPosition(host.ops, memory({ [OVERLAY_POSITION_KEY]: stored }), screen);
    await settle();
    expect(host.calls).toEqual(calls);
  });

  it("stores each move in logical pixels, the last move winning when scale factors come late", async () => {
    const host = fakeWindow();
    const storage = memory();
    const stop = rememberWindowPosition(host.ops, storage, screen);
    await settle();
    expect(host.calls).toEqual([]);

    host.move(300, 200);
    host.scales[0](2);
    await settle();
    expect(JSON.parse(storage.entries[OVERLAY_POSITION_KEY])).toEqual({ x: 150, y: 100 });

    host.move(500, 400);
    host.move(600, 420);
    host.scales[2](1);
    host.scales[1](1);
    await settle();
    expect(JSON.parse(storage.entries[OVERLAY_POSITION_KEY])).toEqual({ x: 600, y: 420 });

    stop();
    await settle();
    expect(host.unlistened()).toBe(1);
  });

  it("ignores storage that fails and window operations that fail", async () => {
    const host = fakeWindow();
    host.ops.setPosition = () => Promise.reject("setPosition: no window");
    host.ops.scaleFactor = () => Promise.reject("no window");
    host.ops.onMoved = async (handler) => {
      handler({ payload: { x: 1, y: 2 } });
      return () => {};
    };
    expect(() => rememberWindowPosition(host.ops, broken, screen)).not.toThrow();
    rememberWindowPosition(host.ops, memory({ [OVERLAY_POSITION_KEY]: '{"x":1,"y":2}' }), screen);
    await settle();
  });
});

describe("window height", () => {
  let observed: (() => void)[] = [];
  const original = globalThis.ResizeObserver;
  beforeEach(() => {
    observed = [];
    globalThis.ResizeObserver = class {
      constructor(private readonly callback: () => void) {}
      observe() {
        observed.push(this.callback);
      }
      unobserve() {}
      disconnect() {
        observed = observed.filter((callback) => callback !== this.callback);
      }
    } as unknown as typeof ResizeObserver;
  });
  afterEach(() => {
    globalThis.ResizeObserver = original;
  });

  function panelOf(height: { value: number }) {
    const panel = document.createElement("div");
    panel.getBoundingClientRect = () => ({ height: height.value }) as DOMRect;
    return panel;
  }

  it("follows the panel, clamped to 120 to 900, at the window's own width", () => {
    const host = fakeWindow();
    const height = { value: 1200 };
    const view = Object.assign(new EventTarget(), { innerWidth: 340 });
    const stop = fitWindowToPanel(panelOf(height), host.ops, view);
    expect(host.calls).toEqual([["setSize", 340, 900]]);

    height.value = 50;
    observed.forEach((resized) => resized());
    height.value = 60;
    observed.forEach((resized) => resized());
    expect(host.calls.slice(1)).toEqual([["setSize", 340, 120]]);

    height.value = 401.5;
    view.innerWidth = 360;
    view.dispatchEvent(new Event("resize"));
    expect(host.calls.slice(2)).toEqual([["setSize", 360, 414]]);

    stop();
    expect(observed).toEqual([]);
  });

  it("leaves a window that has no width yet alone", () => {
    const host = fakeWindow();
    const view = Object.assign(new EventTarget(), { innerWidth: 0 });
    fitWindowToPanel(panelOf({ value: 300 }), host.ops, view);
    expect(host.calls).toEqual([]);
    view.innerWidth = 340;
    view.dispatchEvent(new Event("resize"));
    expect(host.calls).toEqual([["setSize", 340, 312]]);
  });
});
