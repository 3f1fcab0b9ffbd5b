// The match view follows the client: in game, in champion select, or waiting for either.
import type { BridgeState } from "../../shell/types";
import { GameScreen } from "./GameScreen";
import { IdleScreen } from "./IdleScreen";
import { SelectScreen } from "./SelectScreen";
import "./match.css";

export function MatchView({ state }: { state: BridgeState }) {
  if (state.live) return <GameScreen live={state.live} />;
  if (state.champSelect) return <SelectScreen select={state.champSelect} />;
  if (state.liveStatus.kind === "loading" || state.liveStatus.kind === "inGame")
    return <GameScreen live={null} loading />;
  return <IdleScreen connected={state.clientConnected} />;
}
