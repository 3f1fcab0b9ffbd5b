// The match view follows the client: champion select, the game loading, the game, its end, or
// waiting for any of them.
import type { BridgeState } from "../../shell/types";
import { GameScreen } from "./GameScreen";
import { IdleScreen } from "./IdleScreen";
import { PostGameScreen } from "./PostGameScreen";
import { RosterScreen } from "./RosterScreen";
import { isLoadingPhase, isPostGamePhase } from "./roster";
import { SelectScreen } from "./SelectScreen";
import "./match.css";

const NO_GAME_OPEN = () => {};

export function MatchView({
  state,
  onOpenGame = NO_GAME_OPEN,
}: {
  state: BridgeState;
  onOpenGame?: (gameId: number) => void;
}) {
  if (state.live) return <GameScreen live={state.live} />;
  if (state.champSelect) return <SelectScreen select={state.champSelect} />;
  if (isLoadingPhase(state.gameflowPhase)) return <RosterScreen />;
  if (isPostGamePhase(state.gameflowPhase)) return <PostGameScreen onOpenGame={onOpenGame} />;
  return <IdleScreen connected={state.clientConnected} />;
}
