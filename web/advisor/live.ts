// The host's live game as the page receives it in `BridgeState.live`.
export type { LiveGame, LivePlayer } from "../shell/types";
