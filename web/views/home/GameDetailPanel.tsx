// An open game row: the whole game's scoreboard, or the game's own figures while it cannot be read.
import { championImage } from "../../data/images";
import { useText } from "../../i18n/LanguageProvider";
import { formatNumber } from "../../i18n/format";
import { useAdvisor } from "../../shell/advisorContext";
import type { StoredMatch } from "../../shell/types";
import { formatFixed } from "../../i18n/format";
import { useGameDetail } from "./hooks";
import { ItemSlot } from "./pictures";
import { scoreboard, type ScoreLine, type ScoreTeam } from "./scoreboard";

const ITEM_SIZE = 22;

function Bar({ share }: { share: number }) {
  return (
    <span className="thin-bar" aria-hidden="true">
      <span style={{ width: `${Math.round(Math.min(1, share) * 1000) / 10}%` }} />
    </span>
  );
}

function PlayerRow({ line }: { line: ScoreLine }) {
  const { t, tag } = useText();
  const { index } = useAdvisor();
  const { player } = line;
  const champion = index.byId.get(player.championId);
  return (
    <li className="score-row" data-self={line.self || undefined}>
      <span className="score-champion" title={champion?.name}>
        {champion && (
          <img src={championImage(champion.key)} alt={champion.name} width={32} height={32} />
        )}
        <span className="score-level num">{formatNumber(player.champLevel, tag)}</span>
      </span>
      <span className="score-cell">
        <span className="kda num ltr">
          {formatNumber(player.kills, tag)} / <em>{formatNumber(player.deaths, tag)}</em> /{" "}
          {formatNumber(player.assists, tag)}
        </span>
        <small className="muted num">{`${formatFixed(line.kda, 2, tag)} KDA`}</small>
      </span>
      <span className="score-cell">
        <span className="num">{formatNumber(player.cs, tag)}</span>
        <small className="muted num">{`${formatFixed(line.csPerMinute, 1, tag)} ${t("history.csMin")}`}</small>
      </span>
      <span className="score-cell">
        <span className="num">{formatNumber(player.damageToChampions, tag)}</span>
        <Bar share={line.damageShare} />
      </span>
      <span className="score-cell">
        <span className="num">{formatNumber(player.gold, tag)}</span>
        <Bar share={line.goldShare} />
      </span>
      <span className="score-items">
        {player.items.map((id, slot) => (
          <ItemSlot key={slot} id={id} size={ITEM_SIZE} />
        ))}
        {player.roleBoundItem ? <ItemSlot id={player.roleBoundItem} size={ITEM_SIZE} /> : null}
      </span>
    </li>
  );
}

function TeamBlock({ team }: { team: ScoreTeam }) {
  const { t, caps, tag } = useText();
  return (
    <section className="score-team" data-result={team.win ? "win" : "loss"}>
      <header className="score-team-head">
        <h4 className="caps">
          {caps(
            `${t(team.mine ? "history.yourTeam" : "history.enemyTeam")} · ${t(
              team.win ? "history.win" : "history.loss",
            )}`,
          )}
        </h4>
        <span className="kda num ltr">
          {formatNumber(team.kills, tag)} / <em>{formatNumber(team.deaths, tag)}</em> /{" "}
          {formatNumber(team.assists, tag)}
        </span>
        <span className="score-team-gold num">
          {formatNumber(team.gold, tag)} <small className="muted">{t("rec.gold")}</small>
        </span>
      </header>
      <div className="score-columns caps" aria-hidden="true">
        <span />
        <span>KDA</span>
        <span>CS</span>
        <span title={t("history.damage")}>{caps(t("history.damage"))}</span>
        <span title={t("rec.gold")}>{caps(t("rec.gold"))}</span>
        <span title={t("history.items")}>{caps(t("history.items"))}</span>
      </div>
      <ol className="score-rows">
        {team.lines.map((line, i) => (
          <PlayerRow key={i} line={line} />
        ))}
      </ol>
    </section>
  );
}

function OwnFigures({ match }: { match: StoredMatch }) {
  const { t, tag } = useText();
  const figures = [
    ["rec.gold", match.gold],
    ["history.damage", match.damageToChampions],
    ["history.vision", match.visionScore],
  ] as const;
  return (
    <div className="detail-offline">
      <dl className="own-figures">
        {figures.map(([key, value]) => (
          <div key={key}>
            <dt className="muted">{t(key)}</dt>
            <dd className="num">{formatNumber(value, tag)}</dd>
          </div>
        ))}
      </dl>
      <p className="muted">{t("history.detailOffline")}</p>
    </div>
  );
}

export function GameDetailPanel({ match }: { match: StoredMatch }) {
  const { t } = useText();
  const state = useGameDetail(match.gameId);
  if (state.kind === "loading")
    return (
      <p className="detail-loading muted" aria-busy="true">
        {t("history.loading")}
      </p>
    );
  if (state.kind === "failed") return <OwnFigures match={match} />;
  return (
    <div className="scoreboard">
      {scoreboard(state.detail, match).map((team) => (
        <TeamBlock key={team.teamId} team={team} />
      ))}
    </div>
  );
}
