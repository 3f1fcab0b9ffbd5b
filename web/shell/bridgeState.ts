// The bridge state source: get_state once, then every bridge://state replaces it.
import { useEffect, useState } from "react";
import { invoke, isPreview, listen } from "./bridge";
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

export function useBridgeState(preview: BridgeState | null): BridgeState | null {
  const [state, setState] = useState<BridgeState | null>(isPreview() ? preview : null);
  useEffect(() => (isPreview() ? undefined : followBridgeState(setState)), []);
  return state;
}
