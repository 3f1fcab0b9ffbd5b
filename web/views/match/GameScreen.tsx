// In game: the player's champion against the enemy, with builds and situational items.
import { useMemo } from "react";
import { queryFromLive, recommendBuild, situationalAdvice } from "../../advisor";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { RecommendationBlock } from "../../panels/RecommendationBlock";
import { SetupPanel } from "../../panels/SetupPanel";
import { useAdvisor } from "../../shell/advisorContext";
import type { LiveGame } from "../../shell/types";
import { ChampionHeader } from "../ChampionHeader";
import { useStable } from "./stable";

function Small({ champion }: { champion: string }) {
  const names = useNames();
  const name = names.champion(champion);
  return (
    <img
      className="portrait"
      src={championImage(champion)}
      alt={name}
      title={name}
      width={34}
      height={34}
      draggable={false}
    />
  );
}

export function GameScreen({ live, loading }: { live: LiveGame | null; loading?: boolean }) {
  const { t } = useText();
  const { data } = useAdvisor();
  const query = useStable(live ? queryFromLive(live.gameMode, live.players) : null);
  const build = useMemo(() => (query ? recommendBuild(query, data) : null), [query, data]);
  const advice = useMemo(() => (query ? situationalAdvice(query, data) : null), [query, data]);
  if (!query || !advice) {
    return (
      <div className="view">
        <h1 className="view-title">{t("game.title")}</h1>
        <p className="panel empty muted">{loading ? `${t("status.loading")}…` : t("game.none")}</p>
      </div>
    );
  }
  return (
    <div className="view game-view">
      <ChampionHeader champion={query.champion}>
        <div className="game-teams">
          <div className="game-team">
            <Small champion={query.champion} />
            {query.allies.map((c, i) => (
              <Small key={i} champion={c} />
            ))}
          </div>
          <span className="versus caps" aria-hidden="true">
            VS
          </span>
          <div className="game-team enemy">
            {query.enemies.map((c, i) => (
              <Small key={i} champion={c} />
            ))}
          </div>
        </div>
      </ChampionHeader>
      {build && <SetupPanel source={{ ...build, runes: [], spells: [] }} />}
      <RecommendationBlock advice={advice} fallback={build} enemies={query.enemies.length} />
    </div>
  );
}
