// One champion outside champion select: its builds per role and its hardest and easiest lanes.
import { ArrowLeft } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { laneCounters, recommendBuild } from "../../advisor";
import type { LaneCounter, Role } from "../../advisor/types";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { BuildsSection } from "../../panels/BuildsSection";
import { formatPercent } from "../../i18n/format";
import { SectionHead } from "../../panels/primitives";
import { RoleIcon } from "../../panels/RoleIcon";
import { SetupPanel } from "../../panels/SetupPanel";
import { useAdvisor } from "../../shell/advisorContext";
import { ChampionHeader } from "../ChampionHeader";
import { isTextField } from "./keys";
import { championRoles } from "./model";

/** Opponents' games shown in the counters' note: the least games for a lane to count. */
const COUNTER_NOTE_GAMES = 50;

function CounterColumn(props: { title: string; entries: readonly LaneCounter[] }) {
  const { t, tag, caps } = useText();
  const names = useNames();
  if (props.entries.length === 0) return null;
  return (
    <div className="counter-column">
      <h3 className="counter-title caps">{caps(props.title)}</h3>
      <ul>
        {props.entries.map((c) => {
          const name = names.champion(c.opponent);
          return (
            <li key={c.opponent} className="counter-row">
              <img
                src={championImage(c.opponent)}
                alt=""
                width={32}
                height={32}
                loading="lazy"
                draggable={false}
              />
              <span className="ellipsis" dir="auto" title={name}>
                {name}
              </span>
              <span className="muted num">
                {t("counters.row", {
                  rate: formatPercent(c.winRate, tag),
                  games: c.games,
                })}
              </span>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

/** Escape anywhere but in a text field goes back. */
function useEscape(onBack: (() => void) | undefined) {
  useEffect(() => {
    if (!onBack) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented || isTextField(e.target)) return;
      e.preventDefault();
      onBack();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onBack]);
}

function BackButton({ onBack }: { onBack: () => void }) {
  const { t } = useText();
  return (
    <button type="button" className="button ghost small back-button" onClick={onBack}>
      <ArrowLeft size={16} aria-hidden="true" className="flip-rtl" />
      {t("champions.back")}
      <kbd className="keycap" aria-hidden="true">
        Esc
      </kbd>
    </button>
  );
}

export function ChampionPage({ champion, onBack }: { champion: string; onBack?: () => void }) {
  const { t } = useText();
  useEscape(onBack);
  const { data, index } = useAdvisor();
  const [chosen, setChosen] = useState<Role | null>(null);
  const roles = useMemo(() => championRoles(data, champion), [data, champion]);
  const shown = roles.find((r) => r.role === chosen)?.role ?? roles[0]?.role ?? null;
  const build = useMemo(
    () =>
      shown
        ? recommendBuild({ champion, allies: [], enemies: [], itemIds: [], position: shown }, data)
        : null,
    [champion, shown, data],
  );
  const counters = useMemo(
    () => (shown ? laneCounters(data, champion, shown) : { hard: [], easy: [] }),
    [data, champion, shown],
  );

  if (!index.byKey.has(champion)) {
    return (
      <div className="view">
        {onBack && <BackButton onBack={onBack} />}
        <p className="panel empty muted">{t("rec.unknownChampion")}</p>
      </div>
    );
  }
  const hasCounters = counters.hard.length > 0 || counters.easy.length > 0;
  return (
    <div className="view champion-page">
      {onBack && <BackButton onBack={onBack} />}
      <ChampionHeader champion={champion}>
        {roles.length > 0 && (
          <div className="tabs" role="tablist">
            {roles.map(({ role, games }) => (
              <button
                key={role}
                type="button"
                role="tab"
                className="tab"
                aria-selected={role === shown}
                title={t(`role.${role}`)}
                onClick={() => setChosen(role)}
              >
                <RoleIcon role={role} size={18} />
                <span>{t(`role.${role}`)}</span>
                <span className="muted num">{t("ranking.games", { n: games })}</span>
              </button>
            ))}
          </div>
        )}
      </ChampionHeader>
      {build && build.builds.length > 0 ? (
        <>
          <SetupPanel source={build} />
          <div className="champion-builds">
            <BuildsSection builds={build.builds} pool={build.pool} pathPools={build.pathPools} />
            {hasCounters && (
              <section className="panel counters">
                <SectionHead title={t("counters.title")} />
                <div className="counter-columns">
                  <CounterColumn title={t("counters.hard")} entries={counters.hard} />
                  <CounterColumn title={t("counters.easy")} entries={counters.easy} />
                </div>
                <p className="muted counters-note">
                  {t("counters.note", { games: COUNTER_NOTE_GAMES })}
                </p>
              </section>
            )}
          </div>
        </>
      ) : (
        <p className="panel empty muted">{t("rec.noData")}</p>
      )}
    </div>
  );
}
