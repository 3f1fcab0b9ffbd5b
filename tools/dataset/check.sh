#!/usr/bin/env bash
# Regenerates the built-in data set into a temporary folder with the committed seed and fails when
# any file differs from web/data/builtin. Usage: tools/dataset/check.sh [--source DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
npx tsx tools/dataset/build.ts --out "$out" "$@"
status=0
for f in champions.json items.json builds.json; do
  if ! cmp -s "$out/$f" "web/data/builtin/$f"; then
    echo "dataset check: web/data/builtin/$f differs from a fresh regeneration" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "dataset check: built-in data set is reproducible" >&2
exit "$status"
