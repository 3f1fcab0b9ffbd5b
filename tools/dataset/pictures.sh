#!/usr/bin/env bash
# Draws the placeholder game pictures of the built-in version under web/public/ddragon/ where no
# real picture is present (and the rank emblems and brand pictures if they are missing).
# Usage: tools/dataset/pictures.sh [--force] [--only ddragon|emblems] [--source DIR] [--public DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
exec npx tsx tools/dataset/pictures.ts "$@"
