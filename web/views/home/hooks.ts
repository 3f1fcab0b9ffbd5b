// Small React hooks of the home view: the roll-up timer, element measures and the game detail.
import { useEffect, useReducer, useRef, useState, type RefObject } from "react";
import { getGame } from "../../shell/commands";
import type { GameDetail } from "../../shell/types";
import { rollUp, ROLL_UP_MS, type RollUp, type RollUpAction } from "./rollUp";

/** One open entry at a time; clicking the open one rolls it up and closes it after 220 ms. */
export function useRollUp<K>(): [RollUp<K>, (action: RollUpAction<K>) => void] {
  const [state, dispatch] = useReducer(rollUp<K>, { open: null, closing: false });
  useEffect(() => {
    if (!state.closing) return;
    const timer = setTimeout(() => dispatch({ type: "closed" }), ROLL_UP_MS);
    return () => clearTimeout(timer);
  }, [state.closing, state.open]);
  return [state, dispatch];
}

/** The element's width, followed on every resize; null until first measured. */
export function useWidth(ref: RefObject<HTMLElement | null>): number | null {
  const [width, setWidth] = useState<number | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setWidth(element.clientWidth));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

function columnsOf(grid: HTMLElement, fallback: number): number {
  const template = getComputedStyle(grid).gridTemplateColumns;
  if (!template || template === "none") return fallback;
  return template.trim().split(/\s+/).length;
}

/** How many columns a grid lays out, read from its layout and followed on resize. */
export function useGridColumns(ref: RefObject<HTMLElement | null>, fallback: number): number {
  const [columns, setColumns] = useState(fallback);
  useEffect(() => {
    const grid = ref.current;
    // The observer reports once at the start, then on every resize.
    if (!grid || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setColumns(columnsOf(grid, fallback)));
    observer.observe(grid);
    return () => observer.disconnect();
  }, [ref, fallback]);
  return columns;
}

function scrollingAncestor(node: HTMLElement): HTMLElement | null {
  for (let el = node.parentElement; el; el = el.parentElement) {
    const { overflowY } = getComputedStyle(el);
    if (overflowY === "auto" || overflowY === "scroll") return el;
  }
  return null;
}

/**
 * How many of `total` entries to draw: a first batch, and the next each time the marker after the
 * last drawn one comes within a screen of sight, so that long journals open at once.
 */
export function useProgressiveCount(
  total: number,
  batch: number,
): [number, RefObject<HTMLLIElement | null>] {
  const [count, setCount] = useState(batch);
  const marker = useRef<HTMLLIElement>(null);
  const observable = typeof IntersectionObserver !== "undefined";
  useEffect(() => {
    const node = marker.current;
    if (!node || !observable) return;
    // A new observer after each batch reports at once whether the marker is still in sight.
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) setCount((n) => n + batch);
      },
      { root: scrollingAncestor(node), rootMargin: "100% 0px" },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [count, total, batch, observable]);
  return [observable ? Math.min(count, total) : total, marker];
}

export type DetailState =
  { kind: "loading" } | { kind: "failed" } | { kind: "ready"; detail: GameDetail };

/**
 * The whole game of `gameId`, asked once while the caller is shown; a failure and a null answer
 * both read as failed. An answer arriving after the caller went away is dropped.
 */
export function useGameDetail(gameId: number): DetailState {
  const [answer, setAnswer] = useState<{ gameId: number; state: DetailState } | null>(null);
  useEffect(() => {
    let alive = true;
    const settle = (state: DetailState) => {
      if (alive) setAnswer({ gameId, state });
    };
    getGame(gameId).then(
      (detail) => settle(detail ? { kind: "ready", detail } : { kind: "failed" }),
      () => settle({ kind: "failed" }),
    );
    return () => {
      alive = false;
    };
  }, [gameId]);
  return answer?.gameId === gameId ? answer.state : { kind: "loading" };
}
