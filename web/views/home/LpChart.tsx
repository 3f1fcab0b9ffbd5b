// The LP history of one queue as a line on the ladder, with a tooltip per point and a table for
// screen readers.
import { useId, useMemo, useRef, useState } from "react";
import { useText } from "../../i18n/LanguageProvider";
import { formatNumber } from "../../i18n/format";
import type { LpPoint } from "../../shell/types";
import { formatDateTime, formatSigned } from "../../i18n/format";
import { emblemImage, standingText } from "./ladder";
import {
  CHART_HEIGHT,
  bandAt,
  chartLayout,
  chartWidth,
  dotsPath,
  MARGIN,
  pointChange,
  tooltipPlace,
  type ChartLayout,
} from "./lpChart";
import { useWidth } from "./hooks";
import { Emblem } from "./pictures";

const LABEL_GAP = 34;
const LABEL_EMBLEM = { width: 18, height: 15 };

function Tooltip({ layout, index }: { layout: ChartLayout; index: number }) {
  const { t, tag, dir } = useText();
  const dot = layout.dots[index];
  const change = pointChange(layout.dots, index);
  const place = tooltipPlace(dot, layout.width);
  const { point } = dot;
  return (
    <div className="lp-tooltip" dir={dir} style={{ left: place.x, top: place.y }} role="status">
      <span className="lp-tooltip-standing">
        <Emblem tier={point.tier} width={20} height={17} />
        <b>{standingText(t, point.tier, point.division)}</b>
        <span className="num">{` · ${formatNumber(point.lp, tag)} LP`}</span>
      </span>
      {change !== null && (
        <span className="lp-change num" data-trend={change >= 0 ? "up" : "down"}>
          {`${formatSigned(change, tag)} LP`}
        </span>
      )}
      <span className="lp-tooltip-time muted">{formatDateTime(point.time, tag)}</span>
    </div>
  );
}

function ScreenReaderTable({ points }: { points: readonly LpPoint[] }) {
  const { t, tag } = useText();
  return (
    <table className="sr-only">
      <caption>{t("lp.title")}</caption>
      <tbody>
        {points.map((p, i) => (
          <tr key={i}>
            <td>{formatDateTime(p.time, tag)}</td>
            <td>{`${standingText(t, p.tier, p.division)} ${formatNumber(p.lp, tag)} LP`}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** The chart of `points` (at least one), as wide as its area. */
export function LpChart({ points }: { points: readonly LpPoint[] }) {
  const { t, tag } = useText();
  const area = useRef<HTMLDivElement>(null);
  const width = chartWidth(useWidth(area));
  const layout = useMemo(() => chartLayout(points, width), [points, width]);
  const dots = useMemo(() => dotsPath(layout.dots), [layout]);
  const [hover, setHover] = useState<number | null>(null);
  const fillId = useId();
  const shown = hover !== null && hover < layout.dots.length ? hover : null;
  const plotBottom = MARGIN.top + layout.plotHeight;
  const last = layout.dots[layout.dots.length - 1];
  const first = layout.dots[0];

  return (
    <>
      <div className="lp-chart" ref={area} dir="ltr" onPointerLeave={() => setHover(null)}>
        <svg
          width={width}
          height={CHART_HEIGHT}
          viewBox={`0 0 ${width} ${CHART_HEIGHT}`}
          aria-hidden="true"
        >
          <defs>
            <linearGradient id={fillId} x1="0" x2="0" y1="0" y2="1">
              <stop offset="0%" stopColor="var(--primary)" stopOpacity="0.28" />
              <stop offset="100%" stopColor="var(--primary)" stopOpacity="0" />
            </linearGradient>
          </defs>
          {layout.grid.map((line) => (
            <g key={line.value} className="lp-grid" data-border={line.border || undefined}>
              <line x1={MARGIN.left} x2={width - MARGIN.right} y1={line.y} y2={line.y} />
              {line.label && (
                <>
                  <text x={MARGIN.left - LABEL_GAP} y={line.y} dy="0.35em" textAnchor="end">
                    {standingText(t, line.label.tier, line.label.division)}
                  </text>
                  {emblemImage(line.label.tier) && (
                    <image
                      href={emblemImage(line.label.tier)!}
                      x={MARGIN.left - LABEL_GAP + 6}
                      y={line.y - LABEL_EMBLEM.height / 2}
                      width={LABEL_EMBLEM.width}
                      height={LABEL_EMBLEM.height}
                    />
                  )}
                </>
              )}
            </g>
          ))}
          {layout.dots.length > 1 && (
            <polygon
              className="lp-area"
              fill={`url(#${fillId})`}
              points={`${first.x.toFixed(1)},${plotBottom} ${layout.line} ${last.x.toFixed(1)},${plotBottom}`}
            />
          )}
          {shown !== null && (
            <line
              className="lp-guide"
              x1={layout.dots[shown].x}
              x2={layout.dots[shown].x}
              y1={MARGIN.top}
              y2={plotBottom}
            />
          )}
          <polyline className="lp-line" points={layout.line} />
          {/* Dots of radius 2: a ring of the line's colour around the surface's. */}
          <path className="lp-dots" d={dots} />
          <path className="lp-dots-inner" d={dots} />
          {[last, shown === null ? null : layout.dots[shown]].map(
            (dot, i) =>
              dot && <circle key={i} className="lp-dot-strong" cx={dot.x} cy={dot.y} r={4} />,
          )}
          <text className="lp-last" x={last.x + 8} y={last.y} dy="0.35em">
            {`${formatNumber(last.point.lp, tag)} LP`}
          </text>
          {/* One surface for every hover band: the band under the pointer is computed. */}
          <rect
            className="lp-hover"
            width={width}
            height={CHART_HEIGHT}
            onPointerMove={(e) => {
              const box = e.currentTarget.getBoundingClientRect();
              const band = bandAt(layout, e.clientX - box.left);
              if (band !== null) setHover(band);
            }}
          />
        </svg>
        {shown !== null && <Tooltip layout={layout} index={shown} />}
      </div>
      <ScreenReaderTable points={points} />
    </>
  );
}
