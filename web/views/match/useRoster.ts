// The roster of the game that is loading, asked of the host once per game: the host reads the
// client once and keeps the answer, so asking again while the client has no game yet is cheap.
import { useEffect, useState } from "react";
import { getGameRoster } from "../../shell/commands";
import type { GameRoster } from "../../shell/types";

/** Asked again this often while the client has no game to name yet. */
export const ROSTER_RETRY_MS = 1500;
/** Asks at most this many times before the view says the client did not answer. */
export const ROSTER_TRIES = 8;

export type RosterState =
  { kind: "waiting" } | { kind: "ready"; roster: GameRoster } | { kind: "failed" };

let last: GameRoster | null = null;
/** The game id of the last roster read, for the end of that game. */
export function lastRosterGameId(): number | null {
  return last?.gameId ?? null;
}

export function useRoster(): RosterState {
  const [state, setState] = useState<RosterState>(() =>
    last ? { kind: "ready", roster: last } : { kind: "waiting" },
  );
  useEffect(() => {
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const ask = (tries: number) => {
      getGameRoster().then(
        (roster) => {
          if (stopped) return;
          if (roster) {
            last = roster;
            setState({ kind: "ready", roster });
          } else if (tries + 1 < ROSTER_TRIES) {
            timer = setTimeout(() => ask(tries + 1), ROSTER_RETRY_MS);
          } else {
            setState({ kind: "failed" });
          }
        },
        () => {
          if (!stopped) setState({ kind: "failed" });
        },
      );
    };
    ask(0);
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, []);
  return state;
}
