// Runes, summoner spells, skill order, starting items and jungle pet of a recommendation.
import type { ReactNode } from "react";
import type { BuildRecommendation, RunePageStats } from "../advisor/types";
import { itemImage, runeImage, spellImage } from "../data/images";
import { useNames, useText } from "../i18n/LanguageProvider";
import { countedItems, hasSetup, runeRow, shardTextKey, shareOf } from "./model";
import { CardGrid, PathTag, SectionHead } from "./primitives";
import { ShareGauge } from "./ShareGauge";
import { SkillOrderList } from "./SkillOrderList";

interface SetupPanelProps {
  source: BuildRecommendation;
  /** Draws the import button of a rune page, where the screen can import. */
  runeAction?: (page: RunePageStats) => ReactNode;
}

function Picture({ src, name, size }: { src: string; name: string; size: number }) {
  return (
    <img
      className="picture"
      src={src}
      alt={name}
      title={name}
      width={size}
      height={size}
      draggable={false}
    />
  );
}

function RuneLine({ id, size = 22 }: { id: number; size?: number }) {
  const names = useNames();
  const name = names.rune(id);
  return (
    <li className="rune-line">
      <Picture src={runeImage(id)} name={name} size={size} />
      <span className="ellipsis" dir="auto" title={name}>
        {name}
      </span>
    </li>
  );
}

function TreeName({ id }: { id: number }) {
  const { caps } = useText();
  const names = useNames();
  const name = names.rune(id);
  return (
    <span className="rune-tree-name caps">
      <Picture src={runeImage(id)} name="" size={14} />
      <span className="ellipsis" dir="auto" title={name}>
        {caps(name)}
      </span>
    </span>
  );
}

function RuneCard({
  page,
  setupGames,
  action,
}: {
  page: RunePageStats;
  setupGames: number;
  action?: ReactNode;
}) {
  const { t } = useText();
  const names = useNames();
  const row = runeRow(page);
  return (
    <div className="panel card rune-card">
      <PathTag path={page.path} />
      {row.keystone !== null && (
        <div className="rune-keystone">
          <Picture src={runeImage(row.keystone)} name={names.rune(row.keystone)} size={40} />
          <span className="rune-keystone-names">
            <strong className="ellipsis" dir="auto" title={names.rune(row.keystone)}>
              {names.rune(row.keystone)}
            </strong>
            <TreeName id={row.primaryTree} />
          </span>
        </div>
      )}
      <ul className="rune-lines">
        {row.primary.map((id) => (
          <RuneLine key={id} id={id} />
        ))}
      </ul>
      <div className="rune-secondary">
        <TreeName id={row.tree} />
        <ul className="rune-lines">
          {row.secondary.map((id) => (
            <RuneLine key={id} id={id} />
          ))}
        </ul>
      </div>
      {row.shards.length > 0 && (
        <div className="rune-shards">
          {row.shards.map((id, i) => {
            const name = t(shardTextKey(id));
            return <Picture key={i} src={runeImage(id)} name={name} size={18} />;
          })}
          <span className="rune-shard-names muted" dir="auto">
            {row.shards.map((id) => t(shardTextKey(id))).join(" · ")}
          </span>
        </div>
      )}
      <ShareGauge value={shareOf(page.games, setupGames)} />
      {action}
    </div>
  );
}

export function SetupPanel({ source, runeAction }: SetupPanelProps) {
  const { t } = useText();
  const names = useNames();
  if (!hasSetup(source)) return null;
  return (
    <div className="setup">
      {source.runes.length > 0 && (
        <section className="setup-section">
          <SectionHead title={t("rec.runes")} />
          <CardGrid count={source.runes.length}>
            {source.runes.map((page) => (
              <RuneCard
                key={[page.primaryStyle, page.subStyle, ...page.perks, ...page.shards].join(".")}
                page={page}
                setupGames={source.setupGames}
                action={runeAction?.(page)}
              />
            ))}
          </CardGrid>
        </section>
      )}
      {source.spells.length > 0 && (
        <section className="setup-section">
          <SectionHead title={t("rec.spells")} />
          <CardGrid count={source.spells.length}>
            {source.spells.map((pair, i) => (
              <div key={i} className="panel card pair-card">
                <div className="pair-pictures">
                  {pair.spells.map((id, j) => (
                    <Picture key={j} src={spellImage(id)} name={names.spell(id)} size={32} />
                  ))}
                </div>
                <span className="pair-names">
                  {pair.spells.map((id) => names.spell(id)).join(" + ")}
                </span>
                <ShareGauge value={shareOf(pair.games, source.setupGames)} />
              </div>
            ))}
          </CardGrid>
        </section>
      )}
      {source.skills.length > 0 && (
        <section className="setup-section">
          <SectionHead title={t("rec.skills")} />
          <SkillOrderList skills={source.skills} skillGames={source.skillGames} />
        </section>
      )}
      {source.starts.length > 0 && (
        <section className="setup-section">
          <SectionHead title={t("rec.start")} />
          <CardGrid count={source.starts.length}>
            {source.starts.map((set, i) => (
              <div key={i} className="panel card start-card">
                <div className="start-items">
                  {countedItems(set.items).map(({ id, count }) => (
                    <span key={id} className="start-item">
                      <Picture src={itemImage(id)} name={names.item(id)} size={28} />
                      {count > 1 && <span className="start-count num">×{count}</span>}
                    </span>
                  ))}
                </div>
                <ShareGauge value={shareOf(set.games, source.startGames)} />
              </div>
            ))}
          </CardGrid>
        </section>
      )}
      {source.pets.length > 0 && (
        <section className="setup-section">
          <SectionHead title={t("rec.pet")} />
          <CardGrid count={source.pets.length}>
            {source.pets.map((pet) => (
              <div key={pet.id} className="panel card pet-card">
                <Picture src={itemImage(pet.id)} name={names.item(pet.id)} size={32} />
                <span className="ellipsis" dir="auto">
                  {names.item(pet.id)}
                </span>
                <ShareGauge value={shareOf(pet.games, source.petGames)} />
              </div>
            ))}
          </CardGrid>
        </section>
      )}
    </div>
  );
}
