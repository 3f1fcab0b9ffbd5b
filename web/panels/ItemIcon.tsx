import { itemImage } from "../data/images";
import { useNames, useText } from "../i18n/LanguageProvider";

export function ItemIcon({
  id,
  owned = false,
  size = 42,
  mark,
}: {
  id: number;
  owned?: boolean;
  size?: number;
  /** A highlight with its meaning added to the tooltip (the overlay marks answers with it). */
  mark?: string;
}) {
  const names = useNames();
  const { t } = useText();
  const name = names.item(id);
  const title = [name, owned ? t("rec.owned") : null, mark ?? null]
    .filter((part) => part !== null)
    .join(" · ");
  const className = ["item-icon", owned && "owned", mark !== undefined && "marked"]
    .filter(Boolean)
    .join(" ");
  return (
    <span className={className} style={{ width: size, height: size }} title={title}>
      <img src={itemImage(id)} alt={name} width={size} height={size} draggable={false} />
      {mark !== undefined && <span className="item-mark" aria-hidden="true" />}
      {owned && (
        <span className="item-owned" aria-hidden="true">
          ✓
        </span>
      )}
    </span>
  );
}
