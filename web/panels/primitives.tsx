// Small pieces every panel is built from, so that all screens share one look.
import "./panels.css";
import type { CSSProperties, ReactNode } from "react";
import { useText } from "../i18n/LanguageProvider";
import type { DamagePath } from "../advisor/types";
import { pathTagKey } from "./model";

export function SectionHead(props: { title: string; accent?: boolean; action?: ReactNode }) {
  const { caps } = useText();
  return (
    <div className="section-head">
      <h3 className={props.accent ? "section-title caps accent" : "section-title caps"}>
        {caps(props.title)}
      </h3>
      {props.action !== undefined && <div className="section-action">{props.action}</div>}
    </div>
  );
}

export function PathTag({ path }: { path: DamagePath | undefined }) {
  const { t, caps } = useText();
  const key = pathTagKey(path);
  if (!key) return null;
  return (
    <span className={path === "physical" ? "tag ad caps" : "tag ap caps"}>{caps(t(key))}</span>
  );
}

/** A grid with one column per card. */
export function CardGrid(props: {
  count: number;
  className?: string;
  /** Narrowest a card may be: past it the cards wrap onto more rows instead of being cut. */
  minWidth?: number;
  children: ReactNode;
}) {
  const columns = Math.max(1, props.count);
  const style: CSSProperties = {
    gridTemplateColumns: props.minWidth
      ? `repeat(auto-fit, minmax(min(${props.minWidth}px, 100%), 1fr))`
      : `repeat(${columns}, minmax(0, 1fr))`,
  };
  return (
    <div className={props.className ? `card-grid ${props.className}` : "card-grid"} style={style}>
      {props.children}
    </div>
  );
}
