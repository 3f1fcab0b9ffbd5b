// Language, the overlay's hotkeys and the legal notice.
import { formatNumber } from "../../i18n/format";
import { useText } from "../../i18n/LanguageProvider";
import { LANGUAGES, type LanguageCode } from "../../i18n";

// Riot's wording for projects made under its policy: always English, always left to right.
export const LEGAL_PARAGRAPHS = [
  "Dravine isn't endorsed by Riot Games and doesn't reflect the views or opinions of Riot Games or anyone officially involved in producing or managing Riot Games properties. Riot Games, and all associated properties are trademarks or registered trademarks of Riot Games, Inc.",
  'Dravine was created under Riot Games\' "Legal Jibber Jabber" policy using assets owned by Riot Games. Riot Games does not endorse or sponsor this project.',
];

export const TOGGLE_HOTKEY = "Ctrl + Shift + V";
export const CLICK_KEY = "Tab";

interface SettingsViewProps {
  language: LanguageCode;
  onLanguage: (code: LanguageCode) => void;
}

export function SettingsView({ language, onLanguage }: SettingsViewProps) {
  const { t, caps, tag } = useText();
  return (
    <div className="view settings-view">
      <header className="view-head">
        <h1 className="view-title">{t("settings.title")}</h1>
      </header>

      <section className="panel settings-panel">
        <h2 className="panel-title caps">
          {caps(t("settings.language"))} ·{" "}
          <b className="num">{formatNumber(LANGUAGES.length, tag)}</b>
        </h2>
        <div className="language-grid">
          {LANGUAGES.map((entry) => (
            <button
              key={entry.code}
              type="button"
              className="language-button"
              aria-pressed={entry.code === language}
              onClick={() => onLanguage(entry.code)}
            >
              <span className="language-code ltr">{entry.code.toUpperCase()}</span>
              <span className="language-name" lang={entry.tag} dir={entry.dir}>
                {entry.name}
              </span>
            </button>
          ))}
        </div>
      </section>

      <section className="panel settings-panel">
        <h2 className="panel-title caps">{caps(t("settings.hotkey"))}</h2>
        <div className="hotkey-row">
          <kbd className="keycap ltr">{TOGGLE_HOTKEY}</kbd>
          <span>{t("settings.hotkeyToggle")}</span>
        </div>
        <div className="hotkey-row">
          <kbd className="keycap ltr">{CLICK_KEY}</kbd>
          <span>{t("settings.hotkeyTab")}</span>
        </div>
        <p className="hotkey-note muted">{t("settings.hotkeyNote")}</p>
      </section>

      <section className="panel settings-panel">
        <h2 className="panel-title caps">{caps(t("settings.legal"))}</h2>
        <div className="legal" lang="en" dir="ltr">
          {LEGAL_PARAGRAPHS.map((paragraph) => (
            <p key={paragraph}>{paragraph}</p>
          ))}
        </div>
      </section>
    </div>
  );
}
