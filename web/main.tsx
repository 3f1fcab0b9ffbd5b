import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { loadBuiltInData } from "./data/builtin";
import { preloadLanguage } from "./i18n";
import { App } from "./shell/App";
import { readPageQuery } from "./shell/pageQuery";
import { languageAtStart, pageStorage } from "./shell/preferences";
import { ScreenGuard } from "./shell/ScreenGuard";
import "./shell/theme.css";
import "./shell/shell.css";

const query = readPageQuery(window.location.search);
if (query.overlay) document.documentElement.classList.add("overlay-window");

function start(): void {
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <ScreenGuard compact={query.overlay}>
        <App query={query} />
      </ScreenGuard>
    </StrictMode>,
  );
}

// The starting language's texts and the built-in data set are fetched first, behind the loading
// screen, so the first screen is already in that language and has its data.
void Promise.all([
  preloadLanguage(languageAtStart(pageStorage(), navigator.language)),
  loadBuiltInData(),
]).then(start);
