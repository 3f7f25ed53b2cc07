#!/usr/bin/env bash
# Runs every benchmark program of the build (build/ or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
for program in $(find "$build/bench" -type f -executable \( -name 'bench_*' -o -name '*_bench' \) | sort); do
  echo "== $(basename "$program")"
  "$program"
done
