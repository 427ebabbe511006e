#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree in build-bench/, runs
# every benchmark offscreen and prints the figures beside their goals.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=core).
set -euo pipefail
cd "$(dirname "$0")"
export BUILD_DIR=${BUILD_DIR:-build-bench}
scripts/setup.sh
"$BUILD_DIR/quarvel_bench" "$@"
# Peak memory for one huge line (LINE_MIB, 512 by default).
"$BUILD_DIR/quarvel_line_memory" "${LINE_MIB:-512}"
