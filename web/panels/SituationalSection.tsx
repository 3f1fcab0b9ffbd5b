// Items that answer the enemy team, with their reasons, and the threats nothing answers.
import type { ItemSuggestion, RuleReason } from "../advisor/types";
import { useNames, useText } from "../i18n/LanguageProvider";
import { formatNumber } from "../i18n/format";
import { nameInCaps } from "../i18n/names";
import { ItemIcon } from "./ItemIcon";
import { SectionHead } from "./primitives";
import { reasonText } from "./texts";

interface SituationalSectionProps {
  options: readonly ItemSuggestion[];
  unanswered: readonly RuleReason[];
  enemies: number;
}

export function SituationalSection({ options, unanswered, enemies }: SituationalSectionProps) {
  const text = useText();
  const names = useNames();
  const { t, caps, tag } = text;
  return (
    <section className="situational">
      <SectionHead title={t("rec.situational")} accent />
      {options.length === 0 && unanswered.length === 0 && (
        <p className="panel empty muted">{t(enemies === 0 ? "rec.noEnemies" : "rec.noThreat")}</p>
      )}
      {options.length > 0 && (
        <ol className="options">
          {options.map((option, i) => (
            <li key={option.id} className={i === 0 ? "panel option first" : "panel option"}>
              <ItemIcon id={option.id} size={44} />
              <div className="option-body">
                <span className="option-name caps">
                  {nameInCaps(text, names, "item", option.id)}
                </span>
                <ul className="option-reasons">
                  {option.reasons.map((reason, j) => (
                    <li key={j}>{reasonText(reason, text, names, enemies)}</li>
                  ))}
                </ul>
              </div>
              <div className="option-cost">
                <span className="num">{formatNumber(option.cost, tag)}</span>
                <span className="caps">{caps(t("rec.gold"))}</span>
              </div>
            </li>
          ))}
        </ol>
      )}
      {unanswered.map((reason, i) => (
        <div key={i} className="panel threat">
          <p>{reasonText(reason, text, names, enemies)}</p>
          <p className="muted">{t("rec.noAnswer")}</p>
        </div>
      ))}
    </section>
  );
}
