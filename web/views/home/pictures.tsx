// Pictures of the home view: emblems, and game pictures that vanish (keeping their place) when
// they fail to load.
import { useState } from "react";
import { itemImage } from "../../data/images";
import { useNames } from "../../i18n/LanguageProvider";
import { emblemImage } from "./ladder";

/** A picture whose failure leaves an empty space of its size instead of a broken image. */
export function HidingPicture(props: { src: string; size: number; alt?: string; title?: string }) {
  const [broken, setBroken] = useState<string | null>(null);
  return (
    <img
      className="picture"
      src={props.src}
      alt={props.alt ?? ""}
      title={props.title}
      width={props.size}
      height={props.size}
      loading="lazy"
      draggable={false}
      style={broken === props.src ? { visibility: "hidden" } : undefined}
      onError={() => setBroken(props.src)}
    />
  );
}

/** One item slot: the picture with its name as tooltip, or an empty slot for 0. */
export function ItemSlot({ id, size }: { id: number; size: number }) {
  const names = useNames();
  if (id === 0) return <span className="slot" style={{ width: size, height: size }} />;
  const name = names.item(id);
  return (
    <span className="slot" style={{ width: size, height: size }} title={name}>
      <HidingPicture src={itemImage(id)} size={size} alt={name} />
    </span>
  );
}

/** A tier's emblem, or an empty frame when there is no tier to show. */
export function Emblem(props: { tier: string; width: number; height: number; className?: string }) {
  const src = emblemImage(props.tier);
  const className = props.className ? `emblem ${props.className}` : "emblem";
  if (!src)
    return (
      <span
        className={`${className} empty`}
        style={{ width: props.width, height: props.height }}
        aria-hidden="true"
      />
    );
  return (
    <img
      className={className}
      src={src}
      alt=""
      width={props.width}
      height={props.height}
      draggable={false}
    />
  );
}
