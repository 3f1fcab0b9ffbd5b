// The two imports into the client: a rune page (with the spells) and an item set.
import { Check } from "lucide-react";
import { useState } from "react";
import type { BuildOption, RunePageStats } from "../../advisor/types";
import { useText } from "../../i18n/LanguageProvider";
import { formatPercent } from "../../panels/format";
import { importItemSet, importRunes } from "../../shell/commands";
import {
  importFailure,
  importTitle,
  itemSetBlocks,
  readRuneAnswer,
  runePagePayload,
  type ImportState,
} from "./actions";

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
  championName: string;
  spells: [number, number] | null;
}) {
  const { t } = useText();
  const [state, setState] = useState<ImportState>({ kind: "idle" });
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
  championId: number;
  championName: string;
}) {
  const { t, tag } = useText();
  const [state, setState] = useState<ImportState>({ kind: "idle" });
  const send = () => {
    setState({ kind: "working" });
    const blocks = itemSetBlocks(props.builds, {
      core: (n, share) => t("import.blockCore", { n, share: formatPercent(share, tag) }),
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
