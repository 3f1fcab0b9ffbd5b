// Serves simulated ranked matches through the stand-in for Riot's API, to try the pipeline without
// a key. Prints the base URL alone on the first line of standard output; stops on SIGINT/SIGTERM.
//   npx tsx tools/pipeline/serve-fake.ts [--matches N] [--key TEXT] [--faults]
import { makeWorld, serveFakeRiot } from "./fake-riot.ts";
import { simulatedTables } from "./world.ts";

function arg(name: string): string | undefined {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : undefined;
}

const matches = Number(arg("--matches") ?? "500");
if (!Number.isInteger(matches) || matches < 1) {
  console.error("serve-fake: --matches takes a whole number");
  process.exit(2);
}
const world = makeWorld(simulatedTables().simulate("stand-in", matches), { gone: 2 });
const fake = await serveFakeRiot(world, {
  key: arg("--key") ?? "RGAPI-stand-in",
  faults: process.argv.includes("--faults")
    ? { appLimit: "100:1,6000:120", every429: 300, every5xx: 40, everyStall: 170 }
    : undefined,
});
console.log(fake.base);
console.error(`serve-fake: ${matches} matches, ${world.players.length} players at ${fake.base}`);
const stop = () => void fake.close().then(() => process.exit(0));
process.on("SIGINT", stop);
process.on("SIGTERM", stop);
