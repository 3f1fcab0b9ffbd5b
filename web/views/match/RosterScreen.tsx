// While the game loads: both teams with each player's rank, form and mastery at a glance.
import { useMemo } from "react";
import { useText } from "../../i18n/LanguageProvider";
import { RoleIcon } from "../../panels/RoleIcon";
import { formatFixed, formatPercent } from "../../i18n/format";
import { roleOfPosition } from "./query";
import { rosterTeams, type RosterRow, type RosterTag } from "./roster";
import { Portrait } from "./TeamsPanel";
import { useRoster } from "./useRoster";

/** Rates on this screen are whole percentages, as on the rest of the page. */
function wholeRate(rate: number, tag: string): string {
  return formatPercent(rate, tag);
}

function Tag({ tag }: { tag: RosterTag }) {
  const { t, tag: lang } = useText();
  switch (tag.kind) {
    case "firstTime":
      return <span className="tag warn">{t("roster.firstTime")}</span>;
    case "winStreak":
      return (
        <span className="tag ok">
          {t("roster.winStreak", { n: formatFixed(tag.count, 0, lang) })}
        </span>
      );
    case "lossStreak":
      return (
        <span className="tag bad">
          {t("roster.lossStreak", { n: formatFixed(tag.count, 0, lang) })}
        </span>
      );
    case "autofilled":
      return <span className="tag">{t("roster.autofilled")}</span>;
  }
}

/** A number with its caption, or an empty cell where the client did not answer. */
function Cell({ value, caption }: { value: string | null; caption?: string | null }) {
  if (value === null) return <span className="roster-cell empty" aria-hidden="true" />;
  return (
    <span className="roster-cell">
      <span className="roster-value">{value}</span>
      {caption && <span className="roster-caption muted">{caption}</span>}
    </span>
  );
}

function PlayerRow({ row }: { row: RosterRow }) {
  const { t, tag } = useText();
  const { player } = row;
  const role = roleOfPosition(player.position);
  const standing = player.soloDuo;
  const name = player.riotId ?? "";
  const cut = name.indexOf("#");
  const rank =
    standing === null
      ? null
      : standing.tier === ""
        ? t("rank.unranked")
        : `${t(`tier.${standing.tier}`)} ${standing.division}`.trim();
  const lp = standing && standing.tier !== "" ? `${formatFixed(standing.lp, 0, tag)} LP` : null;
  return (
    <li className="roster-row" data-self={player.self ? "" : undefined}>
      <Portrait championId={player.championId} size={34} />
      <span className="roster-role">{role && <RoleIcon role={role} size={20} />}</span>
      <span className="roster-who">
        <span className="roster-name ellipsis" dir="auto" title={name}>
          {cut < 0 ? name : name.slice(0, cut)}
          {cut >= 0 && <span className="muted">{name.slice(cut)}</span>}
          {player.self && <span className="tag you">{t("history.you")}</span>}
        </span>
        <span className="roster-tags">
          {row.tags.map((tagValue, i) => (
            <Tag key={i} tag={tagValue} />
          ))}
        </span>
      </span>
      <Cell value={rank} caption={lp} />
      <Cell
        value={
          row.seasonRate === null
            ? row.seasonGames === 0
              ? "–"
              : null
            : wholeRate(row.seasonRate, tag)
        }
        caption={
          row.seasonGames ? t("history.games", { n: formatFixed(row.seasonGames, 0, tag) }) : null
        }
      />
      <Cell
        value={
          row.championGames === null
            ? null
            : row.championRate === null
              ? "–"
              : wholeRate(row.championRate, tag)
        }
        caption={
          row.championGames === null
            ? null
            : t("history.games", { n: formatFixed(row.championGames, 0, tag) })
        }
      />
      <Cell
        value={
          player.mastery === null
            ? null
            : player.mastery.points === 0
              ? "–"
              : t("roster.masteryLevel", { level: formatFixed(player.mastery.level, 0, tag) })
        }
        caption={
          player.mastery && player.mastery.points > 0
            ? formatFixed(player.mastery.points, 0, tag)
            : null
        }
      />
    </li>
  );
}

function Team({ title, rows }: { title: string; rows: RosterRow[] }) {
  const { t, caps } = useText();
  return (
    <section className="panel roster-team">
      <div className="roster-head">
        <h2 className="section-title caps">{caps(title)}</h2>
        <span className="roster-heading caps">{caps(t("roster.rank"))}</span>
        <span className="roster-heading caps">{caps(t("roster.season"))}</span>
        <span className="roster-heading caps">{caps(t("roster.onChampion"))}</span>
        <span className="roster-heading caps">{caps(t("roster.mastery"))}</span>
      </div>
      <ol className="roster-list">
        {rows.map((row, i) => (
          <PlayerRow key={i} row={row} />
        ))}
      </ol>
    </section>
  );
}

export function RosterScreen() {
  const { t } = useText();
  const state = useRoster();
  const teams = useMemo(() => (state.kind === "ready" ? rosterTeams(state.roster) : null), [state]);
  return (
    <div className="view roster-view">
      <h1 className="view-title">{t("roster.title")}</h1>
      {state.kind === "waiting" && <p className="panel empty muted">{t("roster.waiting")}</p>}
      {state.kind === "failed" && <p className="panel empty muted">{t("roster.failed")}</p>}
      {teams && (
        <div className="roster-teams">
          <Team title={t("select.myTeam")} rows={teams.allies} />
          <Team title={t("history.enemyTeam")} rows={teams.enemies} />
        </div>
      )}
    </div>
  );
}
