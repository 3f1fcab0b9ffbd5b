// Advisor benchmark (`npm run bench` / `vitest bench`): one full champion-select recompute and one
// role ranking, on the built-in data set when it is the real one (about 173 champions), else on a
// generated data set of the same size (170 champions × 5 roles, 200 items).
import { bench, describe } from "vitest";
import { generateData } from "../web/advisor/__fixtures__/generate";
import {
  ROLES,
  banSuggestions,
  pickSuggestions,
  recommendBuild,
  roleRanking,
  situationalAdvice,
  type AdvisorData,
  type Role,
} from "../web/advisor";
import { builtInRules } from "../web/advisor/rules";
import { builtInData, loadBuiltInData } from "../web/data/builtin";

await loadBuiltInData();

function chooseData(): { data: AdvisorData; label: string } {
  const builtIn = builtInData();
  const count = Object.keys(builtIn.builds?.champions ?? {}).length;
  // The rule table is always the advisor's own, whatever the data module links in.
  if (count >= 150)
    return {
      data: { ...builtIn, rules: builtInRules },
      label: `built-in data set (${count} champions)`,
    };
  return {
    data: generateData(20260701, { champions: 170, items: 200, minRoles: 5, maxRoles: 5 }),
    label: "generated data set (170 champions × 5 roles, 200 items)",
  };
}

const { data, label } = chooseData();
const stats = data.builds!;

/** The most played role of a champion in the statistics. */
function mainRole(key: string): Role | null {
  let best: Role | null = null;
  let games = -1;
  for (const role of ROLES) {
    const g = stats.champions[key]?.[role]?.games ?? -1;
    if (g > games) {
      best = role;
      games = g;
    }
  }
  return best;
}

// A full ten-champion select: the player, four team mates, five enemies, and ten bans; the player
// has a role with statistics and the most played champions are in the game.
const byGames = Object.keys(stats.champions)
  .filter((key) => data.champions[key])
  .sort((a, b) => {
    const ga = Object.values(stats.champions[a] ?? {}).reduce((s, r) => s + (r?.games ?? 0), 0);
    const gb = Object.values(stats.champions[b] ?? {}).reduce((s, r) => s + (r?.games ?? 0), 0);
    return gb - ga;
  });
const me = byGames[0];
const position = mainRole(me)!;
const allies = byGames.slice(1, 5);
const enemies = byGames.slice(5, 10);
const bans = byGames.slice(10, 20);
const unavailable = [...bans, me, ...allies, ...enemies];

function recompute() {
  const query = { champion: me, allies, enemies, itemIds: [], position };
  return [
    banSuggestions({ position, champion: me, unavailable }, data),
    pickSuggestions({ position, enemies, unavailable: [...bans, ...allies] }, data),
    recommendBuild(query, data),
    situationalAdvice(query, data),
  ];
}

describe(`advisor on the ${label}`, () => {
  bench("champion-select recompute (bans + picks + build + situational, 10 champions)", () => {
    recompute();
  });

  bench(`roleRanking (${position})`, () => {
    roleRanking(data, position);
  });
});
