// The page's root: state sources, language and names, then the window this page is. Each window
// is a script of its own (MainApp, OverlayApp): the overlay's page never loads the main window's
// views, nor the main window the overlay's.
import { useMemo, type ComponentType, type ReactNode } from "react";
import { builtInData } from "../data/builtin";
import type { AdvisorData } from "../data/schemas";
import { useAdvisorData } from "../data/useAdvisorData";
import type { LanguageCode } from "../i18n";
import { LanguageProvider, useNames } from "../i18n/LanguageProvider";
import { AdvisorContext } from "./advisorContext";
import { invoke, isPreview, listen } from "./bridge";
import { useBridgeState } from "./bridgeState";
import { championIndex } from "./championIndex";
import { useLanguage } from "./language";
import type { PageQuery } from "./pageQuery";
import { previewState } from "./preview/states";
import type { BridgeState } from "./types";

// One stable set of host functions for the data set source.
const dataDeps = { invoke, listen, preview: isPreview() };

/** What the root hands the window it shows. */
export interface WindowProps {
  query: PageQuery;
  state: BridgeState | null;
  language: LanguageCode;
  onLanguage: (code: LanguageCode) => void;
  dataVersion: string;
  simulated: boolean;
}

// The champion index carries localized names, so it lives inside the language.
function AdvisorProvider({ data, children }: { data: AdvisorData; children: ReactNode }) {
  const names = useNames();
  const advisor = useMemo(() => ({ data, index: championIndex(data, names) }), [data, names]);
  return <AdvisorContext.Provider value={advisor}>{children}</AdvisorContext.Provider>;
}

export function App({ query, Window }: { query: PageQuery; Window: ComponentType<WindowProps> }) {
  const state = useBridgeState(previewState(query.sample));
  const data = useAdvisorData(!query.overlay, dataDeps);
  const [language, chooseLanguage] = useLanguage(state?.clientLocale ?? null);

  return (
    <LanguageProvider lang={language} data={data}>
      <AdvisorProvider data={data}>
        <Window
          query={query}
          state={state}
          language={language}
          onLanguage={chooseLanguage}
          dataVersion={data.version}
          simulated={data === builtInData()}
        />
      </AdvisorProvider>
    </LanguageProvider>
  );
}
