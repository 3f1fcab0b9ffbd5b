// One open entry at a time, closed with a short roll-up: the rule shared by game rows and
// champion cards.

/** How long an open entry takes to roll up before it closes. */
export const ROLL_UP_MS = 220;

export interface RollUp<K> {
  open: K | null;
  /** The open entry is rolling up; clicks on it wait until it has closed. */
  closing: boolean;
}

export type RollUpAction<K> = { type: "click"; key: K } | { type: "closed" } | { type: "reset" };

export function rollUp<K>(state: RollUp<K>, action: RollUpAction<K>): RollUp<K> {
  switch (action.type) {
    case "click":
      if (action.key !== state.open) return { open: action.key, closing: false };
      return state.closing ? state : { open: state.open, closing: true };
    case "closed":
      return state.closing ? { open: null, closing: false } : state;
    case "reset":
      return state.open === null ? state : { open: null, closing: false };
  }
}
