// The most used builds: core items with their win rate, the boots and the later item slots.
import { Fragment, type ReactNode } from "react";
import type { BuildItemWithShare, BuildOption, PoolEntry } from "../advisor/types";
import { itemImage } from "../data/images";
import { useNames, useText } from "../i18n/LanguageProvider";
import { ItemIcon } from "./ItemIcon";
import { ItemPoolSection } from "./ItemPoolSection";
import { FIRST_LATER_SLOT, pathGroups, shownBoots } from "./model";
import { CardGrid, PathTag, SectionHead } from "./primitives";
import { ShareGauge } from "./ShareGauge";

interface BuildsSectionProps {
  builds: readonly BuildOption[];
  action?: ReactNode;
  pool: readonly PoolEntry[];
  pathPools?: { physical: readonly PoolEntry[]; magic: readonly PoolEntry[] } | null;
}

function ChoiceList({ title, items }: { title: string; items: readonly BuildItemWithShare[] }) {
  const { caps } = useText();
  const names = useNames();
  return (
    <div className="panel card choice-card">
      <h4 className="card-title caps">{caps(title)}</h4>
      <ul className="choice-list">
        {items.map((item) => (
          <li key={item.id} className="choice">
            <img
              src={itemImage(item.id)}
              alt={names.item(item.id)}
              title={names.item(item.id)}
              width={32}
              height={32}
              draggable={false}
            />
            <span className="choice-name ellipsis" dir="auto" title={names.item(item.id)}>
              {names.item(item.id)}
            </span>
            <ShareGauge value={item.share} caption={null} />
          </li>
        ))}
      </ul>
    </div>
  );
}

function BuildColumn({ build }: { build: BuildOption }) {
  const { t } = useText();
  const boots = shownBoots(build.boots);
  return (
    <div className="build-column">
      <div className="panel card core-card">
        <div className="core-items">
          {build.core.map((item, i) => (
            <Fragment key={item.id}>
              {i > 0 && (
                <span className={build.ordered ? "core-joiner then" : "core-joiner"}>
                  {build.ordered ? "→" : "+"}
                </span>
              )}
              <ItemIcon id={item.id} owned={item.owned} />
            </Fragment>
          ))}
        </div>
        <ShareGauge value={build.winRate} caption="rec.winRateLabel" />
      </div>
      {boots.length > 0 && <ChoiceList title={t("rec.boots")} items={boots} />}
      {build.slots.map((slot, i) => (
        <ChoiceList key={i} title={t("rec.slot", { n: FIRST_LATER_SLOT + i })} items={slot.items} />
      ))}
    </div>
  );
}

// Room for a core of three items with their joiners, and an item's name beside its picture.
const BUILD_COLUMN_MIN = 216;

function BuildGrid({ builds }: { builds: readonly BuildOption[] }) {
  return (
    <CardGrid count={builds.length} className="build-grid" minWidth={BUILD_COLUMN_MIN}>
      {builds.map((build, i) => (
        <BuildColumn key={i} build={build} />
      ))}
    </CardGrid>
  );
}

export function BuildsSection({ builds, action, pool, pathPools }: BuildsSectionProps) {
  const { t } = useText();
  if (builds.length === 0) return null;
  const groups = pathGroups(builds);
  return (
    <section className="builds">
      <SectionHead title={t("rec.builds")} action={action} />
      {groups ? (
        groups.map((group) => (
          <div key={group.path} className="path-group" data-path={group.path}>
            <PathTag path={group.path} />
            <BuildGrid builds={group.builds} />
            {pathPools && <ItemPoolSection pool={pathPools[group.path]} />}
          </div>
        ))
      ) : (
        <>
          <BuildGrid builds={builds} />
          <ItemPoolSection pool={pool} />
        </>
      )}
    </section>
  );
}
