import { describe, expect, it } from "vitest";
import { followBridgeState, newBridgeStateFeed, type BridgeStateDeps } from "./bridgeState";
import { previewState } from "./preview/states";
import type { BridgeState } from "./types";

function state(gameflowPhase: string): BridgeState {
  return { ...previewState("home"), gameflowPhase };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A host whose `get_state` answer and listen confirmation arrive when the test says. */
function fakeHost() {
  const answer = deferred<BridgeState>();
  const subscribed = deferred<() => void>();
  const host = {
    answer,
    subscribed,
    handler: null as ((e: { payload: BridgeState }) => void) | null,
    unsubscribed: 0,
    commands: [] as string[],
    confirm() {
      subscribed.resolve(() => void host.unsubscribed++);
    },
    event(payload: BridgeState) {
      host.handler?.({ payload });
    },
    deps: {
      invoke: <T>(command: string) => {
        host.commands.push(command);
        return answer.promise as Promise<T>;
      },
      listen: <T>(_event: string, handler: (e: { payload: T }) => void) => {
        host.handler = handler as unknown as (e: { payload: BridgeState }) => void;
        return subscribed.promise;
      },
    } as BridgeStateDeps,
  };
  return host;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function follow(host: ReturnType<typeof fakeHost>) {
  const seen: string[] = [];
  const stop = followBridgeState((s) => seen.push(s.gameflowPhase ?? "none"), host.deps);
  return { seen, stop };
}

describe("followBridgeState", () => {
  it("subscribes before asking, takes the answer, then every event in turn", async () => {
    const host = fakeHost();
    host.confirm();
    const { seen } = follow(host);
    expect(host.handler).not.toBeNull();
    expect(host.commands).toEqual(["get_state"]);
    host.answer.resolve(state("Lobby"));
    await settle();
    host.event(state("ChampSelect"));
    host.event(state("InProgress"));
    expect(seen).toEqual(["Lobby", "ChampSelect", "InProgress"]);
  });

  it("keeps an event that arrives before the first answer and drops the late answer", async () => {
    const host = fakeHost();
    const { seen } = follow(host);
    host.event(state("ChampSelect"));
    host.answer.resolve(state("Lobby"));
    await settle();
    expect(seen).toEqual(["ChampSelect"]);
  });

  it("waits for the first event when get_state fails", async () => {
    const host = fakeHost();
    const { seen } = follow(host);
    host.answer.reject("noClient");
    await settle();
    expect(seen).toEqual([]);
    host.event(state("None"));
    expect(seen).toEqual(["None"]);
  });

  it("drops answers and events that arrive after it stopped, and unsubscribes", async () => {
    const host = fakeHost();
    const { seen, stop } = follow(host);
    stop();
    host.answer.resolve(state("Lobby"));
    host.event(state("InProgress"));
    await settle();
    expect(seen).toEqual([]);
    expect(host.unsubscribed).toBe(0);
    // The subscription is confirmed only now: it is undone as soon as it exists.
    host.confirm();
    await settle();
    expect(host.unsubscribed).toBe(1);
  });
});

describe("newBridgeStateFeed", () => {
  it("keeps the latest state for a screen that starts later and hands it each next one", async () => {
    const host = fakeHost();
    host.confirm();
    const feed = newBridgeStateFeed(host.deps);
    host.answer.resolve(state("Lobby"));
    await settle();
    expect(feed.latest?.gameflowPhase).toBe("Lobby");

    const seen: string[] = [];
    feed.subscribers.add((s) => seen.push(s.gameflowPhase ?? "none"));
    host.event(state("ChampSelect"));
    expect(seen).toEqual(["ChampSelect"]);
    expect(feed.latest?.gameflowPhase).toBe("ChampSelect");
    expect(host.commands).toEqual(["get_state"]);
  });

  it("hands on only what changed: an equal state is no news, an unchanged part the same object", async () => {
    const host = fakeHost();
    host.confirm();
    const feed = newBridgeStateFeed(host.deps);
    host.answer.resolve(previewState("game"));
    await settle();
    const first = feed.latest!;
    const seen: BridgeState[] = [];
    feed.subscribers.add((s) => seen.push(s));

    host.event(previewState("game"));
    expect(seen).toEqual([]);
    const clockMoved = previewState("game");
    clockMoved.live!.gameTime += 1;
    host.event(clockMoved);
    expect(seen).toHaveLength(1);
    expect(seen[0]).toEqual(clockMoved);
    expect(seen[0].live).not.toBe(first.live);
    expect(seen[0].live!.players).toBe(first.live!.players);
  });
});
