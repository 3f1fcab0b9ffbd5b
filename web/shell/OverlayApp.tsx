// The overlay's script: its view and the panels it draws, without the main window's views.
import type { WindowProps } from "./App";
import { OverlayWindow } from "./OverlayWindow";

export function OverlayApp({ state }: WindowProps) {
  return <OverlayWindow state={state} />;
}
