// The champions browser's own logic: search, ranking order and a champion's roles.
import type { AdvisorData, RankingEntry, Role } from "../../advisor/types";
import { ROLES } from "../../advisor/types";
import { ownEntry } from "../../data/records";

/** The smallest number of games for a role to get a tab on the champion page. */
export const MIN_ROLE_GAMES = 20;

const MARKS = /[\u0300-\u036f]/g;
const IGNORED = /['’.\s&]/g;

/** Case, accents, apostrophes, dots, spaces and "&" do not matter when searching. */
export function normalizeSearch(text: string): string {
  return text.toLowerCase().normalize("NFD").replace(MARKS, "").replace(IGNORED, "");
}

export interface ListedChampion {
  key: string;
  name: string;
  search: string;
  /** The short names players type for it, normalized. */
  nicknames: readonly string[];
}

/** Short names players use in English, by champion key; a query starting one finds the champion. */
const NICKNAMES: Readonly<Record<string, readonly string[]>> = {
  AurelionSol: ["asol"],
  Blitzcrank: ["blitz"],
  Caitlyn: ["cait"],
  Cassiopeia: ["cass", "cassio"],
  Chogath: ["cho"],
  DrMundo: ["mundo"],
  Ezreal: ["ez"],
  Fiddlesticks: ["fiddle", "fid"],
  FiddleSticks: ["fiddle", "fid"],
  Gangplank: ["gp"],
  Heimerdinger: ["heimer", "donger"],
  JarvanIV: ["j4", "jarvan"],
  Kassadin: ["kass"],
  Khazix: ["kha", "k6"],
  KogMaw: ["kog"],
  Leblanc: ["lb"],
  MasterYi: ["yi"],
  MissFortune: ["mf"],
  MonkeyKing: ["wukong", "wu"],
  Mordekaiser: ["morde", "mord"],
  Nautilus: ["naut", "nauti"],
  Nocturne: ["noc", "noct"],
  RekSai: ["rek"],
  Sejuani: ["sej"],
  TahmKench: ["tk", "tahm"],
  Tryndamere: ["trynd", "trynda"],
  TwistedFate: ["tf"],
  Velkoz: ["vel"],
  Vladimir: ["vlad"],
  Volibear: ["voli"],
  Warwick: ["ww"],
  XinZhao: ["xin"],
};

/** Every champion by its name in the language, searchable by that name and the English one. */
export function championList(
  entries: Iterable<{ key: string; name: string }>,
  data: Pick<AdvisorData, "champions">,
  tag: string,
): ListedChampion[] {
  const collator = new Intl.Collator(tag);
  return [...entries]
    .map((entry) => ({
      key: entry.key,
      name: entry.name,
      search: normalizeSearch(`${entry.name} ${ownEntry(data.champions, entry.key)?.name ?? ""}`),
      nicknames: ownEntry(NICKNAMES, entry.key) ?? [],
    }))
    .sort((a, b) => collator.compare(a.name, b.name));
}

export function searchChampions(list: readonly ListedChampion[], query: string): ListedChampion[] {
  const needle = normalizeSearch(query);
  if (needle === "") return [...list];
  return list.filter(
    (c) => c.search.includes(needle) || c.nicknames.some((nick) => nick.startsWith(needle)),
  );
}

export type RankingSort = "winRate" | "pickRate";

/** The ranking by win rate as the advisor orders it, or by pick rate keeping that order on ties. */
export function sortRanking(ranking: readonly RankingEntry[], sort: RankingSort): RankingEntry[] {
  if (sort === "winRate") return [...ranking];
  return [...ranking].sort((a, b) => b.pickRate - a.pickRate);
}

/** The roles with enough games, most played first. */
export function championRoles(
  data: Pick<AdvisorData, "builds">,
  key: string,
): { role: Role; games: number }[] {
  const stats = ownEntry(data.builds?.champions, key);
  if (!stats) return [];
  return ROLES.flatMap((role) => {
    const games = stats[role]?.games ?? 0;
    return games >= MIN_ROLE_GAMES ? [{ role, games }] : [];
  }).sort((a, b) => b.games - a.games);
}
