// The standing of one ranked queue: emblem, tier and LP or placements, record, earlier peaks.
import { useText } from "../../i18n/LanguageProvider";
import { formatNumber, formatPercent } from "../../i18n/format";
import type { RankedEntry, TierPair } from "../../shell/types";
import { standingText } from "./ladder";
import { Emblem } from "./pictures";
import { queueTextKey } from "./queues";

function Earlier({ caption, pair }: { caption: string; pair: TierPair }) {
  const { t, caps } = useText();
  return (
    <span className="rank-earlier">
      <span className="caps">{caps(t(caption))}</span>
      <Emblem tier={pair.tier} width={20} height={17} />
      <b>{standingText(t, pair.tier, pair.division)}</b>
    </span>
  );
}

export function RankCard(props: {
  entry: RankedEntry | null;
  queueId: number;
  /** Whether the client has told any standing: without it, a missing entry is not "Unranked". */
  known: boolean;
}) {
  const { entry, queueId, known } = props;
  const { t, caps, tag } = useText();
  const tier = entry?.tier ?? "";
  const ranked = tier !== "";
  const games = entry ? entry.wins + entry.losses : 0;
  const earlier = entry
    ? (
        [
          ["rank.seasonHigh", entry.seasonHigh],
          ["rank.previousSeason", entry.previousSeason],
        ] as const
      ).filter(([, pair]) => pair.tier !== "")
    : [];
  return (
    <section className="panel rank-card" data-tier={ranked ? tier : undefined}>
      <div className="rank-main">
        <Emblem tier={tier} width={84} height={71} className="rank-emblem" />
        <div className="rank-text">
          <span className="rank-queue caps">{caps(t(queueTextKey(queueId)))}</span>
          <strong className="rank-standing">
            {entry || known ? standingText(t, tier, entry?.division ?? "") : t("rank.unknown")}
          </strong>
          {entry && ranked && (
            <span className="rank-lp num">{`${formatNumber(entry.lp, tag)} LP`}</span>
          )}
          {entry && !ranked && entry.provisionalGamesRemaining > 0 && (
            <span className="rank-placements">
              {t("rank.placements", { n: entry.provisionalGamesRemaining })}
            </span>
          )}
          {entry && games > 0 && (
            <span className="rank-record muted">
              {`${t("rank.record", {
                wins: entry.wins,
                losses: entry.losses,
              })} · ${formatPercent(entry.wins / games, tag)}`}
            </span>
          )}
        </div>
      </div>
      {earlier.length > 0 && (
        <div className="rank-earlier-line">
          {earlier.map(([caption, pair]) => (
            <Earlier key={caption} caption={caption} pair={pair} />
          ))}
        </div>
      )}
    </section>
  );
}
