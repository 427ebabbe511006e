#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree in build-bench/, runs
# every benchmark offscreen and prints the figures beside their goals.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=core).
set -euo pipefail
cd "$(dirname "$0")"
export BUILD_DIR=${BUILD_DIR:-build-bench}
scripts/setup.sh
exec "$BUILD_DIR/quarvel_bench" "$@"
