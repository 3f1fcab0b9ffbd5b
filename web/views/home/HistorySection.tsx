// The games of one ranked queue: summary and rows, or the breakdown by champion.
import { useEffect, useMemo, useState } from "react";
import { useText } from "../../i18n/LanguageProvider";
import type { StoredMatch } from "../../shell/types";
import { ChampionBreakdown } from "./ChampionBreakdown";
import { GameRow } from "./GameRow";
import { useProgressiveCount, useRollUp } from "./hooks";
import { HistorySummary } from "./HistorySummary";
import { averages, totals } from "./stats";

type Tab = "matches" | "champions";
const ROW_BATCH = 40;
const TABS: readonly { tab: Tab; label: string }[] = [
  { tab: "matches", label: "history.matches" },
  { tab: "champions", label: "data.champions" },
];

function Matches({
  games,
  lpChanges,
  openGame,
}: {
  games: readonly StoredMatch[];
  lpChanges: ReadonlyMap<number, number>;
  openGame: number | null;
}) {
  const [roll, dispatch] = useRollUp<number>();
  // A game asked for from elsewhere opens once, as if clicked, when its row is listed.
  const wanted = openGame !== null && games.some((g) => g.gameId === openGame) ? openGame : null;
  useEffect(() => {
    if (wanted !== null) dispatch({ type: "click", key: wanted });
  }, [wanted, dispatch]);
  const sum = useMemo(() => totals(games), [games]);
  const avg = averages(sum);
  const [drawn, marker] = useProgressiveCount(games.length, ROW_BATCH);
  const listed = roll.open !== null && games.some((g) => g.gameId === roll.open);
  // A game that left the list takes its open detail with it.
  useEffect(() => {
    if (roll.open !== null && !listed) dispatch({ type: "reset" });
  }, [roll.open, listed, dispatch]);
  return (
    <>
      {avg && <HistorySummary sum={sum} avg={avg} />}
      <ol className="games">
        {games.slice(0, drawn).map((match) => (
          <GameRow
            key={match.gameId}
            match={match}
            lpChange={lpChanges.get(match.gameId)}
            open={roll.open === match.gameId}
            closing={roll.open === match.gameId && roll.closing}
            onToggle={() => dispatch({ type: "click", key: match.gameId })}
          />
        ))}
        {drawn < games.length && <li className="games-more" ref={marker} aria-hidden="true" />}
      </ol>
    </>
  );
}

interface HistorySectionProps {
  queueId: number;
  /** Every stored game; null until the host first answers. */
  history: readonly StoredMatch[] | null;
  connected: boolean;
  lpChanges: ReadonlyMap<number, number>;
  onOpenChampion: (key: string) => void;
  openGame?: number | null;
}

export function HistorySection(props: HistorySectionProps) {
  const { history, queueId } = props;
  const { t, caps } = useText();
  const [tab, setTab] = useState<Tab>("matches");
  const games = useMemo(
    () => (history ?? []).filter((m) => m.queueId === queueId),
    [history, queueId],
  );
  return (
    <section className="history" aria-labelledby="history-title">
      <div className="history-head">
        <h2 className="section-title caps" id="history-title">
          {caps(t("nav.history"))}
        </h2>
        <div className="tabs" role="tablist">
          {TABS.map(({ tab: id, label }) => (
            <button
              key={id}
              type="button"
              role="tab"
              className="tab"
              aria-selected={tab === id}
              onClick={() => setTab(id)}
            >
              {t(label)}
            </button>
          ))}
        </div>
      </div>
      {history !== null && (
        <>
          {!props.connected && history.length > 0 && (
            <p className="note" data-tone="warn">
              {t("history.offline")}
            </p>
          )}
          {games.length === 0 ? (
            <p className="panel empty muted">{t("history.empty")}</p>
          ) : tab === "matches" ? (
            <Matches games={games} lpChanges={props.lpChanges} openGame={props.openGame ?? null} />
          ) : (
            <ChampionBreakdown matches={games} onOpenChampion={props.onOpenChampion} />
          )}
        </>
      )}
      <p className="history-note muted">{t("history.note")}</p>
    </section>
  );
}
