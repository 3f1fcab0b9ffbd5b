// Aggregates the bench's tables once and prints its time and this process's peak memory as JSON.
//   node --import tsx bench/pipeline/aggregate-once.ts <tables-dir> <threads>
import { readFileSync } from "node:fs";
import { aggregateTables } from "../../tools/pipeline/aggregate.ts";
import { simulatedTables } from "../../tools/pipeline/world.ts";

const [dir, threads] = process.argv.slice(2);
const tables = simulatedTables();
const started = performance.now();
const builds = await aggregateTables({ ...tables.options, dir, threads: Number(threads) });
const seconds = (performance.now() - started) / 1000;
// VmHWM counts DuckDB's own memory as well as the script's.
const hwm = /VmHWM:\s+(\d+) kB/.exec(readFileSync("/proc/self/status", "utf8"));
console.log(
  JSON.stringify({ seconds, peakMb: Number(hwm?.[1] ?? 0) / 1024, matches: builds.matches }),
);
