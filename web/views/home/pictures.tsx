// Pictures of the home view: emblems, and game pictures that vanish (keeping their place) when
// they fail to load.
import { useState } from "react";
import { itemImage } from "../../data/images";
import { useNames } from "../../i18n/LanguageProvider";
import { emblemImage } from "./ladder";

/**
 * A picture whose failure leaves a space of its size (drawn with `className`, so an item slot
 * stays an empty slot) instead of a broken image.
 */
export function HidingPicture(props: {
  src: string;
  size: number;
  alt?: string;
  title?: string;
  className?: string;
}) {
  const [broken, setBroken] = useState<string | null>(null);
  const className = props.className ? `picture ${props.className}` : "picture";
  if (broken === props.src)
    return (
      <span
        className={className}
        title={props.title}
        style={{ width: props.size, height: props.size }}
        data-broken=""
      />
    );
  return (
    <img
      className={className}
      src={props.src}
      alt={props.alt ?? ""}
      title={props.title}
      width={props.size}
      height={props.size}
      loading="lazy"
      draggable={false}
      onError={() => setBroken(props.src)}
    />
  );
}

/** One item slot: the picture with its name as tooltip, or an empty slot for 0. */
export function ItemSlot({
  id,
  size,
  className,
}: {
  id: number;
  size: number;
  className?: string;
}) {
  const names = useNames();
  const slot = className ? `slot ${className}` : "slot";
  if (id === 0) return <span className={slot} style={{ width: size, height: size }} />;
  const name = names.item(id);
  return <HidingPicture src={itemImage(id)} size={size} alt={name} title={name} className={slot} />;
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
