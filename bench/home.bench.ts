// Home view benchmark: what the view computes from a journal of 10,000 games and 5,000 LP points
// (LP changes, the summary, the champion breakdown and one lane comparison).
import { bench, describe } from "vitest";
import type { LpPoint, StoredMatch } from "../web/shell/types";
import { championGroups, laneComparison } from "../web/views/home/breakdown";
import { lpChanges } from "../web/views/home/lpChange";
import { averages, totals } from "../web/views/home/stats";
import { game, point } from "../web/views/home/testing";

const GAMES = 10_000;
const HOUR = 3_600_000;
const CHAMPIONS = [80, 24, 122, 875, 164, 266, 103, 3, 222, 134, 89, 238];

// Newest first, as the host stores them; every other game a ranked solo game with its point.
const journal: StoredMatch[] = [];
const lpHistory: LpPoint[] = [];
let wins = 0;
let losses = 0;
for (let i = 0; i < GAMES; i++) {
  const solo = i % 2 === 0;
  const win = i % 3 !== 0;
  const created = i * HOUR;
  journal.push(
    game({
      gameId: i + 1,
      gameCreation: created,
      queueId: solo ? 420 : [440, 450, 400][i % 3],
      championId: CHAMPIONS[i % CHAMPIONS.length],
      win,
      gameDuration: i % 97 === 0 ? 200 : 1_500 + (i % 900),
      opponent:
        i % 5 === 0 ? null : { ...game(), championId: CHAMPIONS[(i * 7) % CHAMPIONS.length] },
    }),
  );
  if (solo) {
    if (win) wins++;
    else losses++;
    lpHistory.push(point({ time: created + HOUR / 2, wins, losses, lp: (i * 7) % 100 }));
  }
}
journal.reverse();
const solo = journal.filter((m) => m.queueId === 420);

describe("home view over 10,000 games", () => {
  bench("LP change of every game", () => {
    lpChanges(lpHistory, journal);
  });
  bench("form and performance of the solo games", () => {
    averages(totals(solo));
  });
  bench("champion breakdown and the first card's lane comparison", () => {
    laneComparison(championGroups(solo)[0].games);
  });
});
