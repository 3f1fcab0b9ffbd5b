// Ban and pick suggestions: a click hovers the champion, the lock button locks it in.
import { useState, type KeyboardEvent, type ReactNode } from "react";
import type { BanSuggestion, PickSuggestion } from "../../advisor/types";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { formatPercent } from "../../i18n/format";
import { SectionHead } from "../../panels/primitives";
import { useAdvisor } from "../../shell/advisorContext";
import { hoverChampion, lockInChampion } from "../../shell/commands";
import type { MessageKey } from "../../i18n";
import { actionFailure } from "./actions";
import { idOfKey } from "./query";

type Panel = "ban" | "pick";

/** A name set in a sentence of another direction keeps its own (first strong isolate). */
function isolate(name: string): string {
  return `\u2068${name}\u2069`;
}

/** Hover and lock-in for one panel; a failure stays until the next click in the panel. */
function useChampionActions(panel: Panel) {
  const [error, setError] = useState<MessageKey | null>(null);
  const ban = panel === "ban";
  const send = (action: Promise<null>) => {
    setError(null);
    action.catch((reason: unknown) => setError(actionFailure(reason, panel)));
  };
  return {
    error,
    hover: (championId: number) => send(hoverChampion(championId, ban)),
    lock: () => send(lockInChampion(ban)),
  };
}

function SuggestionCard(props: {
  place: number;
  champion: string;
  pickRate: number;
  winRate: number;
  selected: boolean;
  onChoose: () => void;
  children: ReactNode;
}) {
  const { t, tag } = useText();
  const names = useNames();
  const name = names.champion(props.champion);
  const onKey = (e: KeyboardEvent) => {
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      props.onChoose();
    }
  };
  return (
    <li
      className="panel card suggestion"
      role="button"
      tabIndex={0}
      aria-pressed={props.selected}
      data-selected={props.selected || undefined}
      onClick={props.onChoose}
      onKeyDown={onKey}
    >
      <div className="suggestion-head">
        <span className="suggestion-place num">{props.place}</span>
        <img src={championImage(props.champion)} alt="" width={40} height={40} draggable={false} />
        <div className="suggestion-title">
          <strong className="suggestion-name" dir="auto">
            {name}
          </strong>
          <span className="suggestion-rates">
            <span>
              <b className="num">{formatPercent(props.pickRate, tag)}</b>{" "}
              <small className="muted">{t("pick.rateLabel")}</small>
            </span>
            <span>
              <b className="num">{formatPercent(props.winRate, tag)}</b>{" "}
              <small className="muted">{t("rec.winRateLabel")}</small>
            </span>
          </span>
        </div>
      </div>
      {props.children}
    </li>
  );
}

function LockRow(props: { label: string; error: string | null; onLock: () => void }) {
  return (
    <div className="lock-row">
      <button type="button" className="button" onClick={props.onLock}>
        {props.label}
      </button>
      {props.error && (
        <span className="action-error" role="alert">
          {props.error}
        </span>
      )}
    </div>
  );
}

export function BanPanel({
  suggestions,
  hovered,
}: {
  suggestions: readonly BanSuggestion[];
  hovered: number;
}) {
  const { t, tag } = useText();
  const names = useNames();
  const { index } = useAdvisor();
  const actions = useChampionActions("ban");
  const hoveredEntry = hovered > 0 ? index.byId.get(hovered) : undefined;
  const error = actions.error ? t(actions.error) : null;
  return (
    <section className="suggestions ban-panel">
      <SectionHead title={t("ban.title")} accent />
      <ol className="suggestion-list">
        {suggestions.map((s, i) => {
          const id = idOfKey(s.champion, index);
          return (
            <SuggestionCard
              key={s.champion}
              place={i + 1}
              champion={s.champion}
              pickRate={s.pickRate}
              winRate={s.winRate}
              selected={id !== 0 && id === hovered}
              onChoose={() => actions.hover(id)}
            >
              <p className="suggestion-line">
                {s.counter
                  ? t("ban.counter", {
                      rate: formatPercent(s.counter.winRate, tag),
                      games: s.counter.games,
                    })
                  : t("ban.strong")}
              </p>
            </SuggestionCard>
          );
        })}
      </ol>
      {hoveredEntry ? (
        <LockRow
          label={t("ban.lock", { champion: names.champion(hoveredEntry.key) })}
          error={error}
          onLock={actions.lock}
        />
      ) : (
        error && (
          <p className="action-error" role="alert">
            {error}
          </p>
        )
      )}
      <p className="suggestion-note muted">{t("ban.note")}</p>
    </section>
  );
}

export function PickPanel({
  suggestions,
  intent,
}: {
  suggestions: readonly PickSuggestion[];
  intent: number;
}) {
  const { t, tag } = useText();
  const names = useNames();
  const { index } = useAdvisor();
  const actions = useChampionActions("pick");
  const intentEntry = intent > 0 ? index.byId.get(intent) : undefined;
  const error = actions.error ? t(actions.error) : null;
  const anyLane = suggestions.some((s) => s.lane !== null);
  return (
    <section className="suggestions pick-panel">
      <SectionHead title={t("pick.title")} />
      <ol className="suggestion-list">
        {suggestions.map((s, i) => {
          const id = idOfKey(s.champion, index);
          return (
            <SuggestionCard
              key={s.champion}
              place={i + 1}
              champion={s.champion}
              pickRate={s.pickRate}
              winRate={s.winRate}
              selected={id !== 0 && id === intent}
              onChoose={() => actions.hover(id)}
            >
              {s.reasons.length > 0 && (
                <ul className="suggestion-reasons">
                  {s.reasons.map((reason) => (
                    <li key={reason.id}>
                      {t(`pick.reason.${reason.id}`, {
                        champions: reason.champions
                          .map((c) => isolate(names.champion(c)))
                          .join(", "),
                      })}
                      {": "}
                      {t(`pick.brings.${reason.brings}`)}.
                    </li>
                  ))}
                </ul>
              )}
              {s.lane && (
                <p className={s.lane.estimated ? "suggestion-line muted" : "suggestion-line"}>
                  {t(s.lane.estimated ? "pick.laneFew" : "pick.lane", {
                    champion: isolate(names.champion(s.lane.opponent)),
                    rate: formatPercent(s.lane.winRate, tag),
                    games: s.lane.games,
                  })}
                </p>
              )}
            </SuggestionCard>
          );
        })}
      </ol>
      {intentEntry ? (
        <LockRow
          label={t("pick.lock", { champion: names.champion(intentEntry.key) })}
          error={error}
          onLock={actions.lock}
        />
      ) : (
        error && (
          <p className="action-error" role="alert">
            {error}
          </p>
        )
      )}
      <p className="suggestion-note muted">
        {anyLane ? t("pick.note") : `${t("pick.note")} ${t("pick.laneUnknown")}`}
      </p>
    </section>
  );
}
