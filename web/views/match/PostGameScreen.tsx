// After the game: win or loss, the LP it moved, the lane side by side and the builds compared.
import { useMemo, useState } from "react";
import { recommendBuild } from "../../advisor";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { ItemIcon } from "../../panels/ItemIcon";
import { useAdvisor } from "../../shell/advisorContext";
import { useAccount, useMatchHistory } from "../../shell/hostSources";
import type { StoredMatch } from "../../shell/types";
import { formatDuration, formatFixed, formatSigned } from "../../i18n/format";
import { queueTextKey } from "../home/queues";
import { Portrait } from "./TeamsPanel";
import {
  finishedItems,
  hasScoreboardOnHome,
  justPlayed,
  laneLine,
  lpOfGame,
  positionOfGame,
  type LaneLine,
} from "./postGame";
import { lastRosterGameId } from "./useRoster";

function Lane({
  you,
  them,
  opponentId,
}: {
  you: LaneLine;
  them: LaneLine | null;
  opponentId: number | null;
}) {
  const { t, tag } = useText();
  const n = (v: number) => formatFixed(v, 0, tag);
  const kda = (l: LaneLine) => `${n(l.kills)} / ${n(l.deaths)} / ${n(l.assists)}`;
  const rows: [string, (l: LaneLine) => string][] = [
    [t("post.kda"), kda],
    [t("post.cs"), (l) => n(l.cs)],
    [t("rec.gold"), (l) => n(l.gold)],
    [t("history.damage"), (l) => n(l.damageToChampions)],
  ];
  return (
    <section className="post-lane" aria-label={t("post.opponent")}>
      <span />
      <span className="post-lane-head caps">{t("history.you")}</span>
      <span className="post-lane-head caps">
        {opponentId !== null && <Portrait championId={opponentId} size={22} />}
        {t("post.opponent")}
      </span>
      {rows.map(([label, value]) => (
        <div key={label} style={{ display: "contents" }}>
          <span className="muted">{label}</span>
          <b className="ltr">{value(you)}</b>
          <b className="ltr">{them ? value(them) : "–"}</b>
        </div>
      ))}
      {!them && (
        <p className="muted" style={{ gridColumn: "1 / -1" }}>
          {t("post.noOpponent")}
        </p>
      )}
    </section>
  );
}

function Card({
  match,
  lp,
  onOpenGame,
}: {
  match: StoredMatch;
  lp: number | null;
  onOpenGame: (id: number) => void;
}) {
  const { t, caps, tag } = useText();
  const names = useNames();
  const { data, index } = useAdvisor();
  const champion = index.byId.get(match.championId);
  const usual = useMemo(() => {
    if (!champion) return [];
    const position = positionOfGame(match);
    const rec = recommendBuild(
      { champion: champion.key, allies: [], enemies: [], itemIds: [], position },
      data,
    );
    return rec?.builds[0]?.core.map((item) => item.id) ?? [];
  }, [champion, match, data]);
  const own = finishedItems(match, data.items);
  return (
    <section className="panel post-card" data-result={match.win ? "win" : "loss"}>
      <div className="post-result">
        {champion && (
          <img
            src={championImage(champion.key)}
            alt={names.champion(champion.key)}
            width={56}
            height={56}
            draggable={false}
          />
        )}
        <span className="post-headline">
          <span className="post-outcome">{t(match.win ? "history.win" : "history.loss")}</span>
          <span className="muted">
            {hasScoreboardOnHome(match) && `${t(queueTextKey(match.queueId))} · `}
            {formatDuration(match.gameDuration, tag)}
          </span>
        </span>
        {lp !== null && (
          <span className="post-lp ltr" data-trend={lp >= 0 ? "up" : "down"}>
            {t("post.lp", { lp: formatSigned(lp, tag) })}
          </span>
        )}
        {hasScoreboardOnHome(match) && (
          <button type="button" className="button" onClick={() => onOpenGame(match.gameId)}>
            {t("post.scoreboard")}
          </button>
        )}
      </div>
      <Lane
        you={laneLine(match)}
        them={match.opponent ? laneLine(match.opponent) : null}
        opponentId={match.opponent?.championId ?? null}
      />
      <div className="post-builds">
        <h2 className="section-title caps">{caps(t("post.yourBuild"))}</h2>
        <div className="post-build-items">
          {own.length === 0 ? (
            <span className="muted">{t("game.noItems")}</span>
          ) : (
            own.map((id, i) => <ItemIcon key={i} id={id} size={36} />)
          )}
        </div>
        {usual.length > 0 && (
          <>
            <h2 className="section-title caps">{caps(t("post.usualBuild"))}</h2>
            <div className="post-build-items">
              {usual.map((id, i) => (
                <ItemIcon key={i} id={id} size={36} owned={own.includes(id)} />
              ))}
            </div>
          </>
        )}
      </div>
    </section>
  );
}

export function PostGameScreen({ onOpenGame }: { onOpenGame: (gameId: number) => void }) {
  const { t } = useText();
  const history = useMatchHistory();
  const account = useAccount();
  // The card is about the game that just ended: "now" is when the screen first showed.
  const [shownAt] = useState(() => Date.now());
  const match = useMemo(
    () => (history ? justPlayed(history, lastRosterGameId(), shownAt) : null),
    [history, shownAt],
  );
  const lp = useMemo(() => {
    if (!match || !history) return null;
    return lpOfGame(account?.lpHistory ?? [], history, match);
  }, [match, history, account]);
  return (
    <div className="view post-view">
      <h1 className="view-title">{t("post.title")}</h1>
      {match ? (
        <Card match={match} lp={lp} onOpenGame={onOpenGame} />
      ) : (
        <p className="panel empty muted">{t("post.waiting")}</p>
      )}
    </div>
  );
}
