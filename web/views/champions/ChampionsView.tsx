// The champions browser: every champion, the ranking of a role, and one champion's page.
import { Search } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { roleRanking } from "../../advisor";
import { ROLES, type Role } from "../../advisor/types";
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { formatNumber, formatPercent } from "../../i18n/format";
import { RoleIcon } from "../../panels/RoleIcon";
import { useAdvisor } from "../../shell/advisorContext";
import { ChampionPage } from "./ChampionPage";
import { championList, searchChampions, sortRanking, type RankingSort } from "./model";
import { isTextField } from "./keys";
import "./champions.css";

interface ChampionsViewProps {
  champion: string | null;
  onOpen: (champion: string) => void;
  /** Closes the open champion, back to where it was opened from. */
  onClose?: () => void;
}

type Tab = "all" | "ranking";

function AllChampions({
  onOpen,
  search,
  onSearch,
  field,
}: {
  onOpen: (champion: string) => void;
  search: string;
  onSearch: (text: string) => void;
  field: RefObject<HTMLInputElement | null>;
}) {
  const { t, tag } = useText();
  const { data, index } = useAdvisor();
  const list = useMemo(() => championList(index.byKey.values(), data, tag), [index, data, tag]);
  const shown = useMemo(() => searchChampions(list, search), [list, search]);
  return (
    <>
      <p className="view-sub muted">{t("champions.intro")}</p>
      <label className="search-field">
        <Search size={18} aria-hidden="true" />
        <input
          ref={field}
          type="search"
          value={search}
          placeholder={t("home.search")}
          aria-label={t("home.search")}
          spellCheck={false}
          autoComplete="off"
          onChange={(e) => onSearch(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Escape") {
              e.preventDefault();
              onSearch("");
            } else if (e.key === "Enter" && shown.length === 1) {
              e.preventDefault();
              onOpen(shown[0].key);
            }
          }}
        />
        <span className="search-count" aria-live="polite">
          <b className="num" data-none={shown.length === 0 || undefined}>
            {formatNumber(shown.length, tag)}
          </b>
          <span className="muted num">/ {formatNumber(list.length, tag)}</span>
          <kbd className="keycap" aria-hidden="true">
            /
          </kbd>
        </span>
      </label>
      {shown.length === 0 ? (
        <p className="panel empty muted">{t("home.noMatch")}</p>
      ) : (
        <div className="champion-grid">
          {shown.map((entry) => (
            <button
              key={entry.key}
              type="button"
              className="champion-tile"
              onClick={() => onOpen(entry.key)}
              title={entry.name}
            >
              <img
                src={championImage(entry.key)}
                alt=""
                width={56}
                height={56}
                loading="lazy"
                draggable={false}
              />
              <span className="ellipsis" dir="auto">
                {entry.name}
              </span>
            </button>
          ))}
        </div>
      )}
    </>
  );
}

function Ranking({
  onOpen,
  role,
  setRole,
  sort,
  setSort,
}: {
  onOpen: (champion: string) => void;
  role: Role;
  setRole: (role: Role) => void;
  sort: RankingSort;
  setSort: (sort: RankingSort) => void;
}) {
  const { t, tag } = useText();
  const names = useNames();
  const { data } = useAdvisor();
  const ranking = useMemo(() => roleRanking(data, role), [data, role]);
  const rows = useMemo(() => sortRanking(ranking, sort), [ranking, sort]);
  return (
    <>
      <div className="ranking-controls">
        <div className="tabs" role="tablist">
          {ROLES.map((r) => (
            <button
              key={r}
              type="button"
              role="tab"
              className="tab"
              aria-selected={r === role}
              title={t(`role.${r}`)}
              onClick={() => setRole(r)}
            >
              <RoleIcon role={r} size={18} />
              <span>{t(`role.${r}`)}</span>
            </button>
          ))}
        </div>
        <div className="tabs" role="tablist">
          {(["winRate", "pickRate"] as const).map((s) => (
            <button
              key={s}
              type="button"
              role="tab"
              className="tab"
              aria-selected={s === sort}
              onClick={() => setSort(s)}
            >
              {t(s === "winRate" ? "rec.winRateLabel" : "pick.rateLabel")}
            </button>
          ))}
        </div>
      </div>
      {/* The order is explained where it is chosen, not under the last row. */}
      {sort === "winRate" && <p className="muted ranking-note">{t("ranking.note")}</p>}
      {rows.length === 0 ? (
        <p className="panel empty muted">{t("ranking.empty")}</p>
      ) : (
        <ol className="ranking">
          {rows.map((row, i) => {
            const name = names.champion(row.champion);
            return (
              <li key={row.champion}>
                <button type="button" className="ranking-row" onClick={() => onOpen(row.champion)}>
                  <span className="ranking-place num">{i + 1}</span>
                  <img
                    src={championImage(row.champion)}
                    alt=""
                    width={36}
                    height={36}
                    loading="lazy"
                    draggable={false}
                  />
                  <span className="ranking-name ellipsis" dir="auto">
                    {name}
                  </span>
                  <span className="ranking-rate">
                    <b className="num">{formatPercent(row.winRate, tag)}</b>
                    <small className="muted">{t("rec.winRateLabel")}</small>
                  </span>
                  <span className="ranking-rate">
                    <b className="num">{formatPercent(row.pickRate, tag)}</b>
                    <small className="muted">{t("pick.rateLabel")}</small>
                  </span>
                  <span className="ranking-games muted num">
                    {t("ranking.games", { n: row.games })}
                  </span>
                </button>
              </li>
            );
          })}
        </ol>
      )}
    </>
  );
}

export function ChampionsView({ champion, onOpen, onClose }: ChampionsViewProps) {
  const { t } = useText();
  // Kept while a champion is open, so closing it returns to the list as it was.
  const [tab, setTab] = useState<Tab>("all");
  const [search, setSearch] = useState("");
  const [role, setRole] = useState<Role>("MIDDLE");
  const [sort, setSort] = useState<RankingSort>("winRate");
  const field = useRef<HTMLInputElement>(null);
  const open = champion !== null;

  useEffect(() => {
    if (open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "/" || e.ctrlKey || e.metaKey || isTextField(e.target)) return;
      e.preventDefault();
      setTab("all");
      // The field exists only on the "all" tab; it is there after this render.
      requestAnimationFrame(() => field.current?.focus());
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [open]);

  if (champion !== null)
    return <ChampionPage key={champion} champion={champion} onBack={onClose} />;
  return (
    <div className="view champions-view">
      <header className="champions-head">
        <h1 className="view-title">{t("nav.champions")}</h1>
        <div className="tabs" role="tablist">
          {(["all", "ranking"] as const).map((id) => (
            <button
              key={id}
              type="button"
              role="tab"
              className="tab"
              aria-selected={tab === id}
              onClick={() => setTab(id)}
            >
              {t(id === "all" ? "champions.all" : "champions.ranking")}
            </button>
          ))}
        </div>
      </header>
      {tab === "all" ? (
        <AllChampions onOpen={onOpen} search={search} onSearch={setSearch} field={field} />
      ) : (
        <Ranking onOpen={onOpen} role={role} setRole={setRole} sort={sort} setSort={setSort} />
      )}
    </div>
  );
}
