// Form and performance over the shown games, remakes left out.
import { useText } from "../../i18n/LanguageProvider";
import { formatNumber, formatPercent } from "../../i18n/format";
import { formatFixed } from "../../i18n/format";
import type { Averages, Totals } from "./stats";

/** A bar split between wins and losses. */
export function ResultBar({ wins, games }: { wins: number; games: number }) {
  const share = games > 0 ? wins / games : 0;
  return (
    <span className="result-bar" aria-hidden="true">
      <span className="result-bar-wins" style={{ flexGrow: share }} />
      <span className="result-bar-losses" style={{ flexGrow: 1 - share }} />
    </span>
  );
}

export function HistorySummary({ sum, avg }: { sum: Totals; avg: Averages }) {
  const { t, caps, tag } = useText();
  return (
    <div className="summary">
      <section className="panel summary-panel">
        <h3 className="summary-title caps">{caps(t("history.form"))}</h3>
        <div className="summary-figures">
          <span className="big-figure">
            <b className="num">{formatPercent(avg.winRate, tag)}</b>
            <small className="caps">{caps(t("rec.winRateLabel"))}</small>
          </span>
          <span className="summary-lines">
            <span>{t("history.games", { n: sum.games })}</span>
            <span className="muted">
              {t("rank.record", {
                wins: sum.wins,
                losses: sum.games - sum.wins,
              })}
            </span>
          </span>
        </div>
        <ResultBar wins={sum.wins} games={sum.games} />
      </section>
      <section className="panel summary-panel">
        <h3 className="summary-title caps">{caps(t("history.performance"))}</h3>
        <div className="summary-figures">
          <span className="big-figure">
            <b className="num">{formatFixed(avg.kda, 2, tag)}</b>
            <small>KDA</small>
          </span>
          <span className="summary-lines">
            <span className="kda num ltr">
              {formatFixed(avg.kills, 1, tag)} / <em>{formatFixed(avg.deaths, 1, tag)}</em> /{" "}
              {formatFixed(avg.assists, 1, tag)}
            </span>
          </span>
          <span className="big-figure">
            <b className="num">{formatFixed(avg.csPerMinute, 1, tag)}</b>
            <small className="caps">{caps(t("history.csMin"))}</small>
          </span>
          <span className="summary-lines muted">
            {t("history.avgCs", { n: formatNumber(avg.csPerGame, tag) })}
          </span>
        </div>
      </section>
    </div>
  );
}
