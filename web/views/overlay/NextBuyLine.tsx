// The next item with the gold still missing, and the ability to raise at this level.
import { memo } from "react";
import { useText, useNames } from "../../i18n/LanguageProvider";
import { ItemIcon } from "../../panels/ItemIcon";
import { formatFixed } from "../../i18n/format";
import { ABILITY_KEYS, type Ability, type NextPurchase } from "./nextBuy";
import "./nextBuy.css";

/**
 * The figures as wide as the gold still missing can be: as many digits as the item's cost, each
 * digit in turn. The line keeps room for the widest, so the figure that changes every second is
 * laid out on its own, never the screen around it; the room changes only with the item and when
 * it can be bought.
 */
export function goldRoom(cost: number): number[] {
  const digits = String(Math.max(1, Math.trunc(cost))).length;
  return [1, 2, 3, 4, 5, 6, 7, 8, 9].map((d) => Number(String(d).repeat(digits)));
}

/** The line's words for the gold still missing: the figure, or that it can be bought now. */
function useGoldText(): (missing: number) => string {
  const { t, tag } = useText();
  return (missing) =>
    missing === 0 ? t("game.canBuy") : t("game.goldToGo", { gold: formatFixed(missing, 0, tag) });
}

// Drawn again only with the item, the language and whether it can be bought.
const GoldRoom = memo(function GoldRoom({ cost, ready }: { cost: number; ready: boolean }) {
  const goldText = useGoldText();
  return (
    <span className="next-buy-gold-room" aria-hidden="true">
      {(ready ? [0] : goldRoom(cost)).map((gold) => (
        <span key={gold}>{goldText(gold)}</span>
      ))}
    </span>
  );
});

export function NextBuyLine({
  next,
  level,
  ability,
  size = 36,
}: {
  next: NextPurchase | null;
  level: number;
  ability: Ability | null;
  size?: number;
}) {
  const { t, caps, tag } = useText();
  const names = useNames();
  const goldText = useGoldText();
  if (!next && ability === null) return null;
  return (
    <div className="next-buy">
      {next && (
        <div className="next-buy-item">
          <ItemIcon id={next.id} size={size} />
          <span className="next-buy-text">
            <span className="caps muted next-buy-label">{caps(t("game.next"))}</span>
            <span className="next-buy-name ellipsis">{names.item(next.id)}</span>
            <span className="next-buy-gold" data-ready={next.missing === 0 ? "" : undefined}>
              <GoldRoom cost={next.cost} ready={next.missing === 0} />
              <span className="next-buy-gold-value">{goldText(next.missing)}</span>
            </span>
          </span>
        </div>
      )}
      {ability !== null && (
        <span className="level-up">
          {t("game.levelUp", { level: formatFixed(level, 0, tag) })}
          <kbd className="ltr">{ABILITY_KEYS[ability]}</kbd>
        </span>
      )}
    </div>
  );
}
