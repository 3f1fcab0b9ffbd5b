#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, in a Wine prefix of the build's own (made once),
# then the installer's in a prefix made fresh for them, and the signing hook's; on the display
# the caller gives (make test-windows starts an Xvfb for it).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
shards=${JOBS:-2}
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/.made" ]; then
  echo "making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.made"
fi
# The prefix's server ends with the run, and with it every process the tests left behind.
trap 'wineserver -k 2>/dev/null || true' EXIT

failed=0
# One binary in shards side by side; each shard's output is kept apart and shown when it fails.
run() { # name program
  local pids=() i
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i wine "$2" --gtest_brief=1 \
      >"$build/$1.$i.log" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < shards; i++)); do
    if wait "${pids[$i]}"; then
      grep -h "PASSED\|SKIPPED" "$build/$1.$i.log" | sed "s/^/$1 shard $i: /" || true
    else
      echo "$1 shard $i failed:"
      cat "$build/$1.$i.log"
      failed=1
    fi
  done
}
started=$(date +%s)
run host_tests "$build/tests/windows/host_tests.exe"
run platform_tests "$build/tests/windows/platform_tests.exe"
python3 "$(dirname "$0")/../../tests/windows/test_startup.py" "$build" || failed=1
python3 "$(dirname "$0")/../../tests/windows/test_installer.py" "$build" || failed=1
python3 "$(dirname "$0")/../../tests/windows/test_signing.py" "$build" || failed=1
echo "Windows tests under Wine: $(($(date +%s) - started)) s"
exit $failed
