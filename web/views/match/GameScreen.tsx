// In game: the player's champion against the enemy, with builds and situational items.
import { memo, useMemo } from "react";
import {
  queryFromLive,
  recommendBuild,
  situationalAdvice,
  type AdvisorQuery,
  type BuildRecommendation,
  type SituationalAdvice,
} from "../../advisor";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { RecommendationBlock } from "../../panels/RecommendationBlock";
import { SetupPanel } from "../../panels/SetupPanel";
import { useAdvisor } from "../../shell/advisorContext";
import type { LiveGame, LivePlayer } from "../../shell/types";
import { ChampionHeader } from "../ChampionHeader";
import { abilityAtLevel, nextPurchase } from "../overlay/nextBuy";
import { NextBuyLine } from "../overlay/NextBuyLine";
import { ItemIcon } from "../../panels/ItemIcon";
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

/** What each enemy has bought so far, as the game reports it. */
const EnemyItems = memo(function EnemyItems({ players }: { players: readonly LivePlayer[] }) {
  const { t, caps } = useText();
  const names = useNames();
  const me = players.find((p) => p.isActivePlayer);
  const enemies = players.filter((p) => me && p.team !== me.team);
  if (enemies.length === 0) return null;
  return (
    <section className="panel">
      <h2 className="section-title caps">{caps(t("game.enemyItems"))}</h2>
      <ul className="enemy-items">
        {enemies.map((enemy, i) => (
          <li key={i}>
            <Small champion={enemy.champion} />
            <span className="ellipsis">{names.champion(enemy.champion)}</span>
            <span className="enemy-items-list">
              {enemy.itemIds.length === 0 ? (
                <span className="muted">{t("game.noItems")}</span>
              ) : (
                enemy.itemIds.map((id, k) => <ItemIcon key={k} id={id} size={28} />)
              )}
            </span>
          </li>
        ))}
      </ul>
    </section>
  );
});

// The part of the screen that follows the teams, not the clock or the gold: drawn again only
// when the advice changes.
const GameAdvice = memo(function GameAdvice({
  query,
  build,
  advice,
}: {
  query: AdvisorQuery;
  build: BuildRecommendation | null;
  advice: SituationalAdvice;
}) {
  const setup = useMemo(() => (build ? { ...build, runes: [], spells: [] } : null), [build]);
  return (
    <>
      {setup && <SetupPanel source={setup} />}
      <RecommendationBlock advice={advice} fallback={build} enemies={query.enemies.length} />
    </>
  );
});

const GameTeams = memo(function GameTeams({ query }: { query: AdvisorQuery }) {
  return (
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
  );
});

export function GameScreen({ live }: { live: LiveGame | null }) {
  const { t } = useText();
  const { data } = useAdvisor();
  const query = useStable(live ? queryFromLive(live.gameMode, live.players) : null);
  const build = useMemo(() => (query ? recommendBuild(query, data) : null), [query, data]);
  const advice = useMemo(() => (query ? situationalAdvice(query, data) : null), [query, data]);
  const me = live?.players.find((p) => p.isActivePlayer) ?? null;
  const next = useMemo(
    () =>
      query ? nextPurchase(build, advice, data.items, query.itemIds, live?.activeGold ?? 0) : null,
    [build, advice, data, query, live?.activeGold],
  );
  if (!query || !advice || !live) {
    return (
      <div className="view">
        <h1 className="view-title">{t("game.title")}</h1>
        <p className="panel empty muted">{t("game.none")}</p>
      </div>
    );
  }
  return (
    <div className="view game-view">
      <GameTeams query={query} />
      {(next || build) && me && (
        <section className="panel">
          <NextBuyLine
            next={next}
            level={me.level}
            ability={build ? abilityAtLevel(build.skills, me.level) : null}
          />
        </section>
      )}
      <GameAdvice query={query} build={build} advice={advice} />
      <EnemyItems players={live.players} />
    </div>
  );
}
