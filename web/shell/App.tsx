import { useBridgeState } from "./bridgeState";
import { previewState } from "./preview";
import { isPreview } from "./bridge";
import type { BridgeState } from "./types";

function StateView({ state }: { state: BridgeState }) {
  const rows: [string, string][] = [
    ["Client", state.clientConnected ? "connected" : "not connected"],
    ["Locale", state.clientLocale ?? "none"],
    ["Phase", state.gameflowPhase ?? "none"],
    ["Queue", state.queueId === null ? "none" : String(state.queueId)],
    ["Champion select", state.champSelect ? `${state.champSelect.myTeam.length} allies` : "none"],
    ["Game", state.liveStatus.kind],
    ["Last error", state.lastError ?? "none"],
  ];
  return (
    <main className="state-view" data-testid="bridge-state">
      <h1>Dravine</h1>
      {isPreview() && <p className="tag">preview</p>}
      <dl>
        {rows.map(([name, value]) => (
          <div key={name} className="row">
            <dt>{name}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </main>
  );
}

export function App({ overlay }: { overlay: boolean }) {
  const state = useBridgeState(previewState(overlay));
  if (!state) {
    return (
      <div className="loading" aria-busy="true">
        Dravine
      </div>
    );
  }
  return <StateView state={state} />;
}
