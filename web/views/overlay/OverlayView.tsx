// The overlay window's whole content: what answers the enemy team, the build to follow and the
// skill order for the player's champion, in a panel the window's size follows.
import "../views.css";
import "./overlay.css";
import { memo, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { queryFromLive, recommendBuild, situationalAdvice } from "../../advisor";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { nameInCaps } from "../../i18n/names";
import { currentWindow, isPreview } from "../../shell/bridge";
import { useAdvisor } from "../../shell/advisorContext";
import { pageStorage } from "../../shell/preferences";
import type { LiveGame } from "../../shell/types";
import { useStable } from "../match/stable";
import { TOGGLE_HOTKEY } from "../settings/keys";
import { currentBuild, NEXT_STEP, overlayAdvice, previousStep, startingBuild } from "./model";
import { AnswersSection, BuildSection, SkillSection } from "./OverlaySections";
import { fitWindowToPanel, rememberWindowPosition } from "./windowBinding";
import { abilityAtLevel, nextPurchase } from "./nextBuy";
import { NextBuyLine } from "./NextBuyLine";

const Header = memo(function Header({ champion }: { champion: string }) {
  const text = useText();
  const names = useNames();
  return (
    <header className="overlay-head" data-drag-region="">
      <img
        className="overlay-portrait"
        src={championImage(champion)}
        alt=""
        width={28}
        height={28}
        draggable={false}
      />
      <span className="overlay-name caps ellipsis" dir="auto">
        {nameInCaps(text, names, "champion", champion)}
      </span>
      <kbd className="keycap ltr">{TOGGLE_HOTKEY}</kbd>
    </header>
  );
});

export function OverlayView({ live }: { live: LiveGame | null }) {
  const { t } = useText();
  const { data } = useAdvisor();
  const preview = isPreview();
  const query = useStable(live ? queryFromLive(live.gameMode, live.players) : null);
  const build = useMemo(() => (query ? recommendBuild(query, data) : null), [query, data]);
  const advice = useMemo(() => (query ? situationalAdvice(query, data) : null), [query, data]);
  const shown = useMemo(() => overlayAdvice(advice, build), [advice, build]);
  const gold = live?.activeGold ?? 0;
  const next = useMemo(
    () => (query ? nextPurchase(build, advice, data.items, query.itemIds, gold) : null),
    [build, advice, data, query, gold],
  );
  const level = live?.players.find((p) => p.isActivePlayer)?.level ?? 0;
  // The offset from the starting build lives as long as the page: buying items moves the start.
  const [cursor, setCursor] = useState(0);
  const panel = useRef<HTMLDivElement>(null);
  const hasQuery = query !== null;

  useEffect(() => {
    if (preview) return;
    return rememberWindowPosition(currentWindow, pageStorage(), window.screen);
  }, [preview]);

  // The panel is a different one with and without a game, so the sizing starts again.
  useEffect(() => {
    if (preview || !panel.current) return;
    return fitWindowToPanel(panel.current, currentWindow, window);
  }, [preview, hasQuery]);

  const builds = shown.builds;
  const index = currentBuild(startingBuild(builds), cursor, builds.length);
  const step = useCallback(
    (by: "previous" | "next") =>
      setCursor((c) => c + (by === "next" ? NEXT_STEP : previousStep(builds.length))),
    [builds.length],
  );

  const content = query ? (
    <div key="game" ref={panel} className="overlay-panel panel">
      <Header champion={query.champion} />
      <NextBuyLine
        next={next}
        level={level}
        ability={build ? abilityAtLevel(build.skills, level) : null}
        size={28}
      />
      <AnswersSection advice={shown} />
      {builds.length > 0 && (
        <BuildSection builds={builds} index={index} answerIds={shown.answerIds} onStep={step} />
      )}
      {build && build.skills.length > 0 && (
        <SkillSection skills={build.skills} skillGames={build.skillGames} />
      )}
    </div>
  ) : (
    <div key="none" ref={panel} className="overlay-panel panel">
      <p className="muted">{t("game.none")}</p>
    </div>
  );
  // Outside the host the panel sits on a stand-in for the game, at the window's width.
  return preview ? <div className="overlay-stage">{content}</div> : content;
}
