import { useText } from "../i18n/LanguageProvider";
import { formatPercent } from "../i18n/format";
import { gaugePercent } from "./model";

interface ShareGaugeProps {
  value: number | null | undefined;
  /** How full the bar is; the value by default. */
  fill?: number | null;
  /** The caption under the value; null where the row around it says what the value is. */
  caption?: string | null;
}

export function ShareGauge({ value, fill, caption = "rec.playersLabel" }: ShareGaugeProps) {
  const { t, caps, tag } = useText();
  const known = value !== null && value !== undefined && Number.isFinite(value);
  const percent = gaugePercent(fill ?? (known ? value : 0));
  return (
    <div className="gauge" data-empty={known ? undefined : ""}>
      <span className="gauge-value num">{known ? formatPercent(value, tag) : "—"}</span>
      {(caption !== null || !known) && (
        <span className="gauge-caption caps">{caps(t(known ? caption! : "rec.fewData"))}</span>
      )}
      <span className="gauge-track" aria-hidden="true">
        <span className="gauge-fill" style={{ width: `${percent}%` }} />
      </span>
    </div>
  );
}
