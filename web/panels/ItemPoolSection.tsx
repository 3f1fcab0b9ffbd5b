import type { PoolEntry } from "../advisor/types";
import { itemImage } from "../data/images";
import { useNames, useText } from "../i18n/LanguageProvider";
import { SectionHead } from "./primitives";
import { ShareGauge } from "./ShareGauge";

export function ItemPoolSection({ pool }: { pool: readonly PoolEntry[] }) {
  const { t } = useText();
  const names = useNames();
  if (pool.length === 0) return null;
  return (
    <section className="pool">
      <SectionHead title={t("rec.pool")} />
      <div className="pool-grid">
        {pool.map((entry) => (
          <div key={entry.id} className="pool-item">
            <img
              src={itemImage(entry.id)}
              alt={names.item(entry.id)}
              title={names.item(entry.id)}
              width={36}
              height={36}
              draggable={false}
            />
            <span className="pool-name ellipsis" dir="auto" title={names.item(entry.id)}>
              {names.item(entry.id)}
            </span>
            <ShareGauge value={entry.share} caption={null} />
          </div>
        ))}
      </div>
    </section>
  );
}
