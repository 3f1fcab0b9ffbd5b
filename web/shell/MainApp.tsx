// The main window's script: loaded only by the main window's page.
import { isPreview } from "./bridge";
import type { WindowProps } from "./App";
import { MainWindow } from "./MainWindow";

export function MainApp({ query, ...props }: WindowProps) {
  const preview = isPreview();
  return (
    <MainWindow
      {...props}
      startView={preview ? query.view : null}
      startChampion={preview ? query.champion : null}
      preview={preview}
    />
  );
}
