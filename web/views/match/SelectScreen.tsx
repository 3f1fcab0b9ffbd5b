// Champion select: the teams, ban and pick help, and the builds of the player's champion.
import { useMemo } from "react";
import { banSuggestions, pickSuggestions, recommendBuild, situationalAdvice } from "../../advisor";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { RecommendationBlock } from "../../panels/RecommendationBlock";
import { SetupPanel } from "../../panels/SetupPanel";
import { useAdvisor } from "../../shell/advisorContext";
import type { ChampSelect } from "../../shell/types";
import { ChampionHeader } from "../ChampionHeader";
import { ImportLedgerProvider, ItemSetImport, RuneImport } from "./ImportButtons";
import { banQuery, localCell, orderedSpells, pickQuery, selectQuery } from "./query";
import { useStable } from "./stable";
import { BanPanel, PickPanel } from "./SuggestionPanels";
import { TeamsPanel } from "./TeamsPanel";

export function SelectScreen({ select }: { select: ChampSelect }) {
  const { t, caps } = useText();
  const names = useNames();
  const { data, index } = useAdvisor();
  const me = localCell(select);

  const query = useStable(selectQuery(select, index));
  const bans = useStable(banQuery(select, index));
  const picks = useStable(pickQuery(select, index));
  const build = useMemo(() => (query ? recommendBuild(query, data) : null), [query, data]);
  const advice = useMemo(() => (query ? situationalAdvice(query, data) : null), [query, data]);
  const banList = useMemo(() => (bans ? banSuggestions(bans, data) : []), [bans, data]);
  const pickList = useMemo(() => (picks ? pickSuggestions(picks, data) : []), [picks, data]);

  const championId = me ? me.championId || me.championPickIntent : 0;
  const championName = query ? names.champion(query.champion) : "";
  const spells = useStable(orderedSpells(build?.spells[0]?.spells, me));
  const ranked = select.isRankedSoloDuo;

  // The largest part of the screen; kept as it was when a bridge event changes nothing it shows.
  const setup = useMemo(
    () =>
      query && advice ? (
        <>
          <ChampionHeader champion={query.champion}>
            {ranked && <span className="tag caps">{caps(t("select.ranked"))}</span>}
          </ChampionHeader>
          {build && (
            <SetupPanel
              source={build}
              runeAction={(page) => (
                <RuneImport
                  page={page}
                  championId={championId}
                  championName={championName}
                  spells={spells}
                />
              )}
            />
          )}
          <RecommendationBlock
            advice={advice}
            fallback={build}
            enemies={query.enemies.length}
            buildsAction={(builds) =>
              builds.length > 0 ? (
                <ItemSetImport
                  builds={builds}
                  starts={build?.starts ?? []}
                  championId={championId}
                  championName={championName}
                />
              ) : undefined
            }
          />
        </>
      ) : (
        <p className="panel empty muted">{t("select.pick")}</p>
      ),
    [query, advice, build, ranked, championId, championName, spells, t, caps],
  );

  return (
    <div className="view select-view">
      <TeamsPanel select={select} />
      {banList.length > 0 && (
        <BanPanel suggestions={banList} hovered={select.myBan?.championId ?? 0} />
      )}
      {pickList.length > 0 && (
        <PickPanel suggestions={pickList} intent={me?.championPickIntent ?? 0} />
      )}
      <ImportLedgerProvider>{setup}</ImportLedgerProvider>
    </div>
  );
}
