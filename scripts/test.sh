#!/usr/bin/env bash
# Fresh machine to a full headless test run: packages, build, every test.
# With DV_SANITIZE=1 the suite runs in an address and undefined-behaviour
# sanitizer build (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
if [ "${DV_SANITIZE:-}" = 1 ]; then
  export BUILD_DIR=build-asan
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1
  bash scripts/build.sh -DDV_SANITIZE=ON -DDV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
else
  export BUILD_DIR=build
  bash scripts/build.sh
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j2
