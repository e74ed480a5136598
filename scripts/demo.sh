#!/usr/bin/env bash
# Installs what the build needs, builds the engine and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSAVER_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target saverengine saverpack
build/bin/saverengine --help
