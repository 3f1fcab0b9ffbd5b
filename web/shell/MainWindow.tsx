// The main window: title bar, sidebar, the current view and its scroll rail.
import { useCallback, useEffect, useReducer, useRef, type ReactNode } from "react";
import {
  activityView,
  currentView,
  initialNavigation,
  navigate,
  type Navigation,
  type ViewName,
} from "./navigation";
import { LoadingScreen } from "./LoadingScreen";
import { ScreenGuard } from "./ScreenGuard";
import { ScrollRail } from "./ScrollRail";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";
import type { BridgeState } from "./types";
import type { LanguageCode } from "../i18n";
import { HomeView } from "../views/home/HomeView";
import { ChampionsView } from "../views/champions/ChampionsView";
import { MatchView } from "../views/match/MatchView";
import { SettingsView } from "../views/settings/SettingsView";
import "../views/views.css";

interface MainWindowProps {
  state: BridgeState | null;
  /** The view and champion the address asks for (preview mode only). */
  startView: ViewName | null;
  startChampion: string | null;
  language: LanguageCode;
  onLanguage: (code: LanguageCode) => void;
  dataVersion: string;
  simulated: boolean;
  preview: boolean;
}

function startNavigation(props: MainWindowProps): Navigation {
  const nav = initialNavigation(props.startView, props.startChampion);
  return props.state
    ? navigate(nav, { type: "activity", activity: activityView(props.state) })
    : nav;
}

export function MainWindow(props: MainWindowProps) {
  const { state } = props;
  const [nav, dispatch] = useReducer(navigate, props, startNavigation);
  const contentRef = useRef<HTMLElement>(null);
  const activity = state ? activityView(state) : null;
  // Settled while rendering, so no view is ever drawn once with a state it does not follow.
  if (activity && activity !== nav.activity) dispatch({ type: "activity", activity });
  const view = currentView(nav);

  useEffect(() => {
    contentRef.current?.scrollTo({ top: 0, behavior: "instant" });
  }, [view, nav.champion]);

  const closeChampion = useCallback(() => dispatch({ type: "closeChampion" }), []);

  if (!state) return <LoadingScreen />;

  let content: ReactNode;
  switch (view) {
    case "home":
      content = (
        <HomeView
          state={state}
          onOpenChampion={(champion) => dispatch({ type: "openChampion", champion })}
          onOpenMatch={() => dispatch({ type: "choose", view: "match" })}
          openGame={nav.game}
        />
      );
      break;
    case "champions":
      content = (
        <ChampionsView
          champion={nav.champion}
          onOpen={(champion) => dispatch({ type: "openChampion", champion })}
          onClose={closeChampion}
        />
      );
      break;
    case "match":
      content = (
        <MatchView state={state} onOpenGame={(gameId) => dispatch({ type: "openGame", gameId })} />
      );
      break;
    case "settings":
      content = <SettingsView language={props.language} onLanguage={props.onLanguage} />;
      break;
  }

  return (
    <div className="window">
      <TitleBar />
      <div className="frame">
        <Sidebar
          view={view}
          live={activity === "match"}
          state={state}
          dataVersion={props.dataVersion}
          simulated={props.simulated}
          preview={props.preview}
          onChoose={(next) => dispatch({ type: "choose", view: next })}
        />
        <main className="content" ref={contentRef} tabIndex={0} data-view={view}>
          <ScreenGuard resetKey={view}>{content}</ScreenGuard>
        </main>
        <ScrollRail target={contentRef} />
      </div>
    </div>
  );
}
