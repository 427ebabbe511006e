#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree in build-bench/, starts
# an X server of its own (Xvfb) and runs every benchmark, GUI ones both
# offscreen and on that X server, then prints the figures beside their goals.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=core).
set -euo pipefail
cd "$(dirname "$0")"
export BUILD_DIR=${BUILD_DIR:-build-bench}
scripts/setup.sh
tests/with_xvfb.sh "$BUILD_DIR/quarvel_bench" "$@"
# Peak memory for one huge line (LINE_MIB, 512 by default); no display needed.
"$BUILD_DIR/quarvel_line_memory" "${LINE_MIB:-512}"
