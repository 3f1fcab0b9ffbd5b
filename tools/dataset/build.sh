#!/usr/bin/env bash
# Regenerates the built-in data set in place (web/data/builtin) from the game data beside the repository.
# Usage: tools/dataset/build.sh [--source DIR] [--seed TEXT] [--matches N]
set -euo pipefail
cd "$(dirname "$0")/../.."
exec npx tsx tools/dataset/build.ts "$@"
