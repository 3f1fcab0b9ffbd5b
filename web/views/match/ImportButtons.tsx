// The two imports into the client: a rune page (with the spells) and an item set.
import { Check } from "lucide-react";
import { createContext, useCallback, useContext, useState, type ReactNode } from "react";
import type { BuildOption, RunePageStats } from "../../advisor/types";
import { useText } from "../../i18n/LanguageProvider";
import { formatPercent } from "../../i18n/format";
import { importItemSet, importRunes } from "../../shell/commands";
import {
  emptyLedger,
  importFailure,
  importTitle,
  itemSetBlocks,
  itemSetImportKey,
  ledgerState,
  readRuneAnswer,
  recordImport,
  runeImportKey,
  runePagePayload,
  type ImportLedger,
  type ImportState,
} from "./actions";

type LedgerUpdate = (change: (ledger: ImportLedger) => ImportLedger) => void;

const LedgerContext = createContext<{ ledger: ImportLedger; update: LedgerUpdate }>({
  ledger: emptyLedger,
  update: () => {},
});

/** Keeps the import states of the mounted screen; they are lost when it is left. */
export function ImportLedgerProvider({ children }: { children: ReactNode }) {
  const [ledger, setLedger] = useState<ImportLedger>(emptyLedger);
  return (
    <LedgerContext.Provider value={{ ledger, update: setLedger }}>
      {children}
    </LedgerContext.Provider>
  );
}

/** The state of one button; an answer that arrives later still lands under its own key. */
function useImportState(
  kind: keyof ImportLedger,
  key: string,
): [ImportState, (state: ImportState) => void] {
  const { ledger, update } = useContext(LedgerContext);
  const set = useCallback(
    (state: ImportState) => update((now) => recordImport(now, kind, key, state)),
    [update, kind, key],
  );
  return [ledgerState(ledger, kind, key), set];
}

function ImportButton(props: { state: ImportState; label: string; onClick: () => void }) {
  const { t } = useText();
  const { state } = props;
  return (
    <div className="import">
      <button
        type="button"
        className={
          state.kind === "done"
            ? "button ghost small import-button done"
            : "button small import-button"
        }
        disabled={state.kind === "working"}
        onClick={props.onClick}
      >
        {state.kind === "done" && <Check size={14} aria-hidden="true" />}
        {state.kind === "working"
          ? t("import.working")
          : state.kind === "done"
            ? t("import.done")
            : props.label}
      </button>
      {state.kind === "error" && (
        <span className="action-error" role="alert">
          {t(state.message)}
        </span>
      )}
    </div>
  );
}

export function RuneImport(props: {
  page: RunePageStats;
  championId: number;
  championName: string;
  spells: [number, number] | null;
}) {
  const { t } = useText();
  const [state, setState] = useImportState("runes", runeImportKey(props.championId, props.page));
  const send = (replace: boolean) => {
    setState({ kind: "working" });
    importRunes(runePagePayload(props.page, props.championName), props.spells, replace).then(
      (answer) => {
        const read = readRuneAnswer(answer);
        if (!read) setState({ kind: "error", message: "import.failed" });
        else if (read.status === "imported") setState({ kind: "done" });
        else setState({ kind: "full", name: read.pageName });
      },
      (reason: unknown) => setState({ kind: "error", message: importFailure(reason) }),
    );
  };
  if (state.kind === "full") {
    return (
      <div className="import-confirm" role="alertdialog" aria-live="polite" aria-modal="false">
        <p>{t("import.pagesFull", { name: state.name })}</p>
        <div className="import-confirm-buttons">
          <button type="button" className="button small" onClick={() => send(true)}>
            {t("import.replace")}
          </button>
          <button
            type="button"
            className="button ghost small"
            onClick={() => setState({ kind: "idle" })}
          >
            {t("import.cancel")}
          </button>
        </div>
      </div>
    );
  }
  return (
    <ImportButton
      state={state}
      label={t(props.spells ? "import.runesSpells" : "import.runes")}
      onClick={() => send(false)}
    />
  );
}

export function ItemSetImport(props: {
  builds: readonly BuildOption[];
  starts: readonly { items: readonly number[] }[];
  championId: number;
  championName: string;
}) {
  const { t, tag } = useText();
  const [state, setState] = useImportState("itemSets", itemSetImportKey(props.championId));
  const send = () => {
    setState({ kind: "working" });
    const blocks = itemSetBlocks(props.builds, props.starts, {
      start: t("rec.start"),
      core: (n, winRate) =>
        winRate === null
          ? t("import.blockCoreFew", { n })
          : t("import.blockCore", { n, rate: formatPercent(winRate, tag) }),
      next: (n) => t("import.blockNext", { n }),
    });
    importItemSet({
      championId: props.championId,
      title: importTitle(props.championName),
      blocks,
    }).then(
      () => setState({ kind: "done" }),
      (reason: unknown) => setState({ kind: "error", message: importFailure(reason) }),
    );
  };
  return <ImportButton state={state} label={t("import.itemSet")} onClick={send} />;
}
