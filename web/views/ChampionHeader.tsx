import type { ReactNode } from "react";
import { championImage } from "../data/images";
import { useNames, useText } from "../i18n/LanguageProvider";
import { nameInCaps } from "../i18n/names";

/** A champion's picture and name, with what the screen puts beside them. */
export function ChampionHeader(props: { champion: string; children?: ReactNode }) {
  const names = useNames();
  const text = useText();
  return (
    <header className="champion-header">
      <img
        className="champion-portrait"
        src={championImage(props.champion)}
        alt=""
        width={40}
        height={40}
        draggable={false}
      />
      <h1 className="champion-name caps" dir="auto">
        {nameInCaps(text, names, "champion", props.champion)}
      </h1>
      {props.children && <div className="champion-meta">{props.children}</div>}
    </header>
  );
}
