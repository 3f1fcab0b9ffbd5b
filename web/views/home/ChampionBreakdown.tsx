// The champions tab: one card per champion played, opening into a comparison with the lane
// opponents met on it.
import { ChevronDown } from "lucide-react";
import { Fragment, useMemo, useRef, type KeyboardEvent } from "react";
import { championImage } from "../../data/images";
import { useText } from "../../i18n/LanguageProvider";
import { formatNumber, formatPercent } from "../../i18n/format";
import { useAdvisor } from "../../shell/advisorContext";
import type { StoredMatch } from "../../shell/types";
import {
  championGroups,
  detailInsertIndex,
  laneComparison,
  type ChampionGroup,
  type ComparedMetric,
} from "./breakdown";
import { formatFixed, formatSigned } from "../../i18n/format";
import { useGridColumns, useRollUp } from "./hooks";
import { ResultBar } from "./HistorySummary";

const METRICS: Record<ComparedMetric, { label: string; digits: number }> = {
  kda: { label: "KDA", digits: 2 },
  csPerMinute: { label: "history.csMin", digits: 1 },
  gold: { label: "rec.gold", digits: 0 },
  damage: { label: "history.damage", digits: 0 },
};

function LaneDetail({ group }: { group: ChampionGroup }) {
  const { t, caps, tag } = useText();
  const { index } = useAdvisor();
  const comparison = useMemo(() => laneComparison(group.games), [group.games]);
  if (!comparison) return <p className="muted">{t("history.noOpponent")}</p>;
  const figure = (value: number, digits: number) =>
    digits === 0 ? formatNumber(value, tag) : formatFixed(value, digits, tag);
  return (
    <div className="lane">
      <div className="lane-head caps">
        <span className="lane-you">{caps(t("history.you"))}</span>
        <span className="muted">{caps(t("history.vsLane", { n: comparison.games }))}</span>
        <span className="lane-them">{caps(t("history.opponents"))}</span>
      </div>
      <ul className="lane-rows">
        {comparison.rows.map((row) => {
          const { label, digits } = METRICS[row.metric];
          const youLead = row.you >= row.them;
          return (
            <li key={row.metric} className="lane-row">
              <span className="lane-value num" data-lead={youLead || undefined}>
                {figure(row.you, digits)}
              </span>
              <span className="lane-metric">
                <small className="muted">{label === "KDA" ? label : t(label)}</small>
                <span className="lane-bar" aria-hidden="true">
                  <span className="lane-bar-you" style={{ flexGrow: row.share }} />
                  <span className="lane-bar-them" style={{ flexGrow: 1 - row.share }} />
                </span>
              </span>
              <span className="lane-value them num" data-lead={!youLead || undefined}>
                {figure(row.them, digits)}
              </span>
            </li>
          );
        })}
      </ul>
      <h4 className="lane-title caps">{caps(t("history.matchups"))}</h4>
      <ul className="matchups">
        {comparison.matchups.map((m) => {
          const champion = index.byId.get(m.championId);
          return (
            <li key={m.championId} className="matchup">
              {champion ? (
                <img src={championImage(champion.key)} alt="" width={28} height={28} />
              ) : (
                <span className="matchup-blank" />
              )}
              <span className="matchup-name ellipsis" dir="auto">
                {champion?.name ?? ""}
              </span>
              <span className="muted num">
                {`${t("history.games", { n: m.games })} · ${formatPercent(m.winRate, tag)}`}
              </span>
              <span className="matchup-gold num" data-trend={m.goldLead >= 0 ? "up" : "down"}>
                {formatSigned(m.goldLead, tag)} <small>{t("rec.gold")}</small>
              </span>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

interface CardProps {
  group: ChampionGroup;
  open: boolean;
  onToggle: () => void;
  onOpenChampion: (key: string) => void;
}

function ChampionCard({ group, open, onToggle, onOpenChampion }: CardProps) {
  const { t, caps, tag } = useText();
  const { index } = useAdvisor();
  const champion = index.byId.get(group.championId);
  const { totals: sum, averages: avg } = group;
  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.target !== e.currentTarget || (e.key !== "Enter" && e.key !== " ")) return;
    e.preventDefault();
    onToggle();
  };
  return (
    <div
      className="panel champion-card"
      role="button"
      tabIndex={0}
      aria-expanded={open}
      data-open={open || undefined}
      onClick={onToggle}
      onKeyDown={onKeyDown}
    >
      <div className="champion-card-head">
        {champion ? (
          <img src={championImage(champion.key)} alt="" width={54} height={54} />
        ) : (
          <span className="champion-card-blank" />
        )}
        <span className="champion-card-title">
          <b className="ellipsis" dir="auto">
            {champion?.name ?? ""}
          </b>
          <small className="muted">
            {`${t("history.games", { n: sum.games })} · ${t("rank.record", {
              wins: sum.wins,
              losses: sum.games - sum.wins,
            })}`}
          </small>
        </span>
        <ChevronDown className="chevron" size={18} aria-hidden="true" />
      </div>
      <div className="champion-card-figures">
        <span className="figure">
          <b className="num">{formatPercent(avg.winRate, tag)}</b>
          <small className="caps">{caps(t("rec.winRateLabel"))}</small>
        </span>
        <span className="figure">
          <b className="num">{formatFixed(avg.kda, 2, tag)}</b>
          <small>KDA</small>
        </span>
        <span className="figure">
          <b className="num">{formatFixed(avg.csPerMinute, 1, tag)}</b>
          <small className="caps">{caps(t("history.csMin"))}</small>
        </span>
        {champion && (
          <button
            type="button"
            className="button ghost small"
            onClick={(e) => {
              e.stopPropagation();
              onOpenChampion(champion.key);
            }}
            onKeyDown={(e) => e.stopPropagation()}
          >
            {t("history.toBuilds")}
          </button>
        )}
      </div>
      <ResultBar wins={sum.wins} games={sum.games} />
    </div>
  );
}

export function ChampionBreakdown({
  matches,
  onOpenChampion,
}: {
  matches: readonly StoredMatch[];
  onOpenChampion: (key: string) => void;
}) {
  const groups = useMemo(() => championGroups(matches), [matches]);
  const grid = useRef<HTMLDivElement>(null);
  const columns = useGridColumns(grid, 2);
  const [roll, dispatch] = useRollUp<number>();
  const openIndex = groups.findIndex((g) => g.championId === roll.open);
  const after = openIndex < 0 ? -1 : detailInsertIndex(groups.length, openIndex, columns);
  return (
    <div className="breakdown" ref={grid}>
      {groups.map((group, i) => (
        <Fragment key={group.championId}>
          <ChampionCard
            group={group}
            open={i === openIndex}
            onToggle={() => dispatch({ type: "click", key: group.championId })}
            onOpenChampion={onOpenChampion}
          />
          {i === after && (
            <div className="panel breakdown-detail roll" data-closing={roll.closing || undefined}>
              <div className="roll-inner">
                <LaneDetail group={groups[openIndex]} />
              </div>
            </div>
          )}
        </Fragment>
      ))}
    </div>
  );
}
