import { StrictMode, type ComponentType } from "react";
import { createRoot } from "react-dom/client";
import { loadBuiltInData } from "./data/builtin";
import { preloadLanguage } from "./i18n";
import { App, type WindowProps } from "./shell/App";
import { isPreview } from "./shell/bridge";
import { startBridgeState } from "./shell/bridgeState";
import { preloadFonts } from "./shell/fonts";
import { readPageQuery } from "./shell/pageQuery";
import { languageAtStart, pageStorage } from "./shell/preferences";
import { ScreenGuard } from "./shell/ScreenGuard";
import "./shell/theme.css";
import "./shell/shell.css";

const query = readPageQuery(window.location.search);
if (query.overlay) document.documentElement.classList.add("overlay-window");

function start(Window: ComponentType<WindowProps>): void {
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <ScreenGuard compact={query.overlay}>
        <App query={query} Window={Window} />
      </ScreenGuard>
    </StrictMode>,
  );
}

// The state is asked for first: it arrives while the scripts and data load.
if (!isPreview()) startBridgeState();

// Each window loads its own script: the overlay shows one panel and never holds the main
// window's views.
const windowScript: Promise<ComponentType<WindowProps>> = query.overlay
  ? import("./shell/OverlayApp").then((m) => m.OverlayApp)
  : import("./shell/MainApp").then((m) => m.MainApp);

// The starting language's texts and typefaces and the built-in data set are fetched first, behind
// the loading screen, so the first screen is already in that language, drawn once, with its data.
const language = languageAtStart(pageStorage(), navigator.language);
void Promise.all([
  windowScript,
  preloadLanguage(language),
  preloadFonts(language),
  loadBuiltInData(),
]).then(
  ([Window]) => start(Window),
  // Without its script, texts or data the page cannot start: the boot screen stays, and says why
  // where the host's log reads it.
  (error: unknown) => console.error("the page could not start:", error),
);
