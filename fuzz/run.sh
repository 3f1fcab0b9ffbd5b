#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each, from the committed seeds plus the
# corpus earlier runs grew under build/fuzz/corpus. Prints runs and runs per second per target;
# a finding stops the script with the target's output and leaves the input under build/fuzz.
# FUZZ_RUNS=N also ends each target after N runs, whichever comes first.
set -euo pipefail
seconds=${1:-60}
runs_limit=${FUZZ_RUNS:+-runs=$FUZZ_RUNS}
shift || true
bin=build/fuzz/fuzz
out=build/fuzz/runs
mkdir -p "$out"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
for target in "${targets[@]}"; do
  grown=build/fuzz/corpus/$target
  mkdir -p "$grown" build/fuzz/findings
  log=$out/$target.log
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin/${target}_fuzz" -max_total_time="$seconds" $runs_limit -print_final_stats=1 -max_len=65536 \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix=build/fuzz/findings/"$target"- \
    "$grown" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target found a fault; the input is under build/fuzz/findings/" >&2
    exit 1
  fi
  runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
  rate=$(awk '/stat::average_exec_per_sec/ { print $2 }' "$log")
  printf 'fuzz: %-22s %12s runs %8s runs/s\n' "$target" "$runs" "$rate" | tee -a build/fuzz/totals.log
done
