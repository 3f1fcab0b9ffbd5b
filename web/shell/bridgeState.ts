// The bridge state source: get_state once, then every bridge://state replaces it.
import { useState, useSyncExternalStore } from "react";
import { invoke, isPreview, listen } from "./bridge";
import { shareUnchanged } from "./shareUnchanged";
import type { BridgeState } from "./types";

export interface BridgeStateDeps {
  invoke: typeof invoke;
  listen: typeof listen;
}

// Subscribes first so no change between the answer and the subscription is lost; the
// latest value wins whichever arrives first.
export function followBridgeState(
  set: (state: BridgeState) => void,
  deps: BridgeStateDeps = { invoke, listen },
): () => void {
  let alive = true;
  let sawEvent = false;
  const unlisten = deps.listen("bridge://state", (e) => {
    sawEvent = true;
    if (alive) set(e.payload);
  });
  deps
    .invoke("get_state")
    .then((state) => {
      if (alive && !sawEvent) set(state);
    })
    .catch(() => {
      // The loading screen stays until the first event.
    });
  return () => {
    alive = false;
    void unlisten.then((stop) => stop());
  };
}

/**
 * A follower of the bridge state: the latest state and who wants each next one. Each state keeps
 * the objects of the last one it equals, so views skip what did not change.
 */
export interface BridgeStateFeed {
  latest: BridgeState | null;
  readonly subscribers: Set<(state: BridgeState) => void>;
}

export function newBridgeStateFeed(deps: BridgeStateDeps = { invoke, listen }): BridgeStateFeed {
  const feed: BridgeStateFeed = { latest: null, subscribers: new Set() };
  followBridgeState((state) => {
    const shared = feed.latest ? shareUnchanged(feed.latest, state) : state;
    if (shared === feed.latest) return;
    feed.latest = shared;
    for (const subscriber of feed.subscribers) subscriber(shared);
  }, deps);
  return feed;
}

let pageFeed: BridgeStateFeed | null = null;

/**
 * The page's one follower, started once. The page's entry starts it before its window's script
 * and data arrive, so the state is there for the first screen.
 */
export function startBridgeState(): BridgeStateFeed {
  pageFeed ??= newBridgeStateFeed();
  return pageFeed;
}

function subscribeToPage(onChange: () => void): () => void {
  if (isPreview()) return () => {};
  const feed = startBridgeState();
  feed.subscribers.add(onChange);
  return () => void feed.subscribers.delete(onChange);
}

const latestOfPage = () => pageFeed?.latest ?? null;

export function useBridgeState(preview: BridgeState | null): BridgeState | null {
  const [previewed] = useState(preview);
  const state = useSyncExternalStore(subscribeToPage, latestOfPage);
  return isPreview() ? previewed : state;
}
