// The overlay window follows its panel: its height fits the content, and where the player drags
// it is remembered for the next game. Every window operation may fail; the window then stays.
import type { HostEvent, Unlisten } from "../../shell/bridge";
import {
  restoredOverlayPosition,
  storeOverlayPosition,
  type PreferenceStorage,
} from "../../shell/preferences";
import { logicalPosition, windowHeight } from "./model";

type Moved = HostEvent<{ x: number; y: number }>;

/** The current window's operations the overlay uses (`currentWindow` of the bridge client). */
export interface OverlayWindowOps {
  setSize(width: number, height: number): Promise<unknown> | undefined;
  setPosition(x: number, y: number): Promise<unknown> | undefined;
  onMoved(handler: (e: Moved) => void): Promise<Unlisten>;
  scaleFactor(): Promise<number>;
}

function ignoreFailure(result: Promise<unknown> | undefined): void {
  void result?.catch(() => {});
}

/**
 * Sizes the window to the panel now and whenever the panel or the window's width changes.
 * Returns the function that stops it.
 */
export function fitWindowToPanel(
  panel: HTMLElement,
  ops: Pick<OverlayWindowOps, "setSize">,
  view: Pick<Window, "innerWidth" | "addEventListener" | "removeEventListener">,
): () => void {
  let sent = "";
  const measure = () => {
    const width = view.innerWidth;
    // A window not laid out yet has no width; setting one from it would shrink the window.
    if (!(width >= 1)) return;
    const height = windowHeight(panel.getBoundingClientRect().height);
    const size = `${width}x${height}`;
    if (size === sent) return;
    sent = size;
    ignoreFailure(ops.setSize(width, height));
  };
  const resizes = new ResizeObserver(measure);
  resizes.observe(panel);
  view.addEventListener("resize", measure);
  measure();
  return () => {
    resizes.disconnect();
    view.removeEventListener("resize", measure);
  };
}

/**
 * Moves the window to the remembered position, kept on the available screen, and remembers every
 * later move in logical pixels. Returns the function that stops listening.
 */
export function rememberWindowPosition(
  ops: OverlayWindowOps,
  storage: PreferenceStorage | null,
  screen: { availWidth: number; availHeight: number },
): () => void {
  const restored = restoredOverlayPosition(storage, screen);
  if (restored) ignoreFailure(ops.setPosition(restored.x, restored.y));
  let latest = 0;
  const unlisten = ops
    .onMoved((e) => {
      const move = ++latest;
      const physical = e.payload ?? { x: NaN, y: NaN };
      ops.scaleFactor().then(
        (scale) => {
          // Scale factors answer in any order; only the last move is the window's position.
          if (move !== latest) return;
          const position = logicalPosition(physical, scale);
          if (position) storeOverlayPosition(storage, position);
        },
        () => {},
      );
    })
    .catch((): Unlisten => () => {});
  return () => void unlisten.then((stop) => stop());
}
