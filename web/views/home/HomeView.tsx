// Home: the player's Riot ID, the standing and LP line of a ranked queue, and its games.
import { useMemo, useState } from "react";
import { useText } from "../../i18n/LanguageProvider";
import { useAccount, useMatchHistory } from "../../shell/hostSources";
import type { BridgeState } from "../../shell/types";
import { HistorySection } from "./HistorySection";
import { LpChart } from "./LpChart";
import { lpChanges } from "./lpChange";
import { RANKED_QUEUES, queueTextKey, type RankedQueue } from "./queues";
import { RankCard } from "./RankCard";
import "./home.css";

function RiotIdTitle({ riotId }: { riotId: string | null }) {
  const { t } = useText();
  if (!riotId) return <h1 className="home-title">{t("home.account")}</h1>;
  const cut = riotId.indexOf("#");
  return (
    <h1 className="home-title" dir="auto">
      {cut < 0 ? riotId : riotId.slice(0, cut)}
      {cut >= 0 && <span className="home-tag">{riotId.slice(cut)}</span>}
    </h1>
  );
}

interface HomeViewProps {
  state: BridgeState;
  onOpenChampion: (key: string) => void;
  onOpenMatch: () => void;
  /** A game to open in its queue's list, asked for from the end of that game. */
  openGame?: number | null;
}

export function HomeView({ state, onOpenChampion, onOpenMatch, openGame = null }: HomeViewProps) {
  const { t, caps } = useText();
  const account = useAccount();
  const history = useMatchHistory();
  const openQueue = RANKED_QUEUES.find(
    (q) => q.queueId === history?.find((m) => m.gameId === openGame)?.queueId,
  );
  const [selected, setSelected] = useState<RankedQueue>(openQueue ?? RANKED_QUEUES[0]);
  const entry = account?.ranked.find((r) => r.queue === selected.queue) ?? null;
  const points = useMemo(
    () => (account?.lpHistory ?? []).filter((p) => p.queue === selected.queue),
    [account, selected],
  );
  const changes = useMemo(
    () => lpChanges(account?.lpHistory ?? [], history ?? []),
    [account, history],
  );

  return (
    <div className="view home-view">
      <header className="home-head">
        <RiotIdTitle riotId={account?.riotId ?? null} />
        <div className="tabs" role="tablist">
          {RANKED_QUEUES.map((queue) => (
            <button
              key={queue.queue}
              type="button"
              role="tab"
              className="tab"
              aria-selected={queue === selected}
              onClick={() => setSelected(queue)}
            >
              {t(queueTextKey(queue.queueId))}
            </button>
          ))}
        </div>
      </header>

      {(state.live !== null || state.champSelect !== null) && (
        <button type="button" className="button activity-button" onClick={onOpenMatch}>
          <span className="live-dot" aria-hidden="true" />
          {t(state.live !== null ? "home.inGame" : "home.inSelect")}
        </button>
      )}
      {!state.clientConnected && (account?.ranked.length ?? 0) === 0 && (
        <p className="panel empty muted">{t("home.notConnected")}</p>
      )}

      <div className="home-rank">
        <RankCard
          entry={entry}
          queueId={selected.queueId}
          known={(account?.ranked.length ?? 0) > 0}
        />
        <section className="panel lp-panel" aria-label={t("lp.title")}>
          <h2 className="section-title caps">{caps(t("lp.title"))}</h2>
          {points.length > 0 && <LpChart points={points} />}
          {points.length <= 1 && (
            <p className="lp-note muted">{t(points.length === 0 ? "lp.empty" : "lp.onePoint")}</p>
          )}
        </section>
      </div>

      <HistorySection
        queueId={selected.queueId}
        history={history}
        connected={state.clientConnected}
        lpChanges={changes}
        onOpenChampion={onOpenChampion}
        openGame={openGame}
      />
    </div>
  );
}
