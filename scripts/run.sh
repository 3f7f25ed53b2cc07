#!/usr/bin/env bash
# Fresh machine to a running Datavis: packages, build, then the sample file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/apps/datavis/datavis "${@:-samples/sample.bin}"
