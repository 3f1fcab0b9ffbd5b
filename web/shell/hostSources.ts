// The account and match-history sources: a command at start and again on its update event.
import { useEffect, useState } from "react";
import { invoke, isPreview, listen, type Invoke, type Listen } from "./bridge";
import { previewAccount, previewHistory } from "./preview/account";
import type { CommandAnswer, EventName } from "./protocol";
import type { AccountSummary, StoredMatch } from "./types";

export interface HostDeps {
  invoke: Invoke;
  listen: Listen;
}

// The commands a source follows: they take no arguments.
type Followed = "get_account" | "get_match_history";

const hostDeps: HostDeps = { invoke, listen };

/**
 * Asks `command` now and on every `event`, handing each answer to `set`. The answer to the latest
 * request wins: an older request answering late is dropped, as is everything after `stop`.
 * A failed request leaves the last value.
 */
export function followCommand<C extends Followed>(
  command: C,
  event: EventName,
  set: (value: CommandAnswer<C>) => void,
  deps: HostDeps = hostDeps,
): () => void {
  let alive = true;
  let asked = 0;
  let applied = 0;
  let stopListening: (() => void) | null = null;

  const ask = () => {
    const n = ++asked;
    deps.invoke<Followed>(command).then(
      (value) => {
        if (!alive || n < applied) return;
        applied = n;
        set(value as CommandAnswer<C>);
      },
      () => {
        // The previous value stays; the next event asks again.
      },
    );
  };

  deps
    .listen(event, () => {
      if (alive) ask();
    })
    .then(
      (off) => {
        if (alive) stopListening = off;
        else off();
      },
      () => {
        // Without the event the value is only read once.
      },
    );
  ask();

  return () => {
    alive = false;
    stopListening?.();
    stopListening = null;
  };
}

function useHostValue<C extends Followed>(
  command: C,
  event: EventName,
  preview: () => CommandAnswer<C>,
): CommandAnswer<C> | null {
  const [value, setValue] = useState<CommandAnswer<C> | null>(() =>
    isPreview() ? preview() : null,
  );
  useEffect(
    () => (isPreview() ? undefined : followCommand(command, event, setValue)),
    [command, event],
  );
  return value;
}

/** The player's account; null until the host first answers. */
export function useAccount(): AccountSummary | null {
  return useHostValue("get_account", "account://updated", previewAccount);
}

/** The stored games in the host's order; null until the host first answers. */
export function useMatchHistory(): StoredMatch[] | null {
  return useHostValue("get_match_history", "history://updated", previewHistory);
}
