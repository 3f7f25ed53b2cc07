#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), passing extra CMake options on.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
