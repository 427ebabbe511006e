#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree in build-bench/, starts
# an X server of its own (Xvfb) and runs every benchmark, GUI ones both
# offscreen and on that X server, then prints the figures beside their goals;
# then times the real program on another X server of its own, also with a
# screen reader listening.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=core).
set -euo pipefail
cd "$(dirname "$0")"
export BUILD_DIR=${BUILD_DIR:-build-bench}
scripts/setup.sh
# Each benchmark runs BENCH_REPETITIONS times (3 by default) and its median
# is shown: the machine may be shared.
tests/with_xvfb.sh "$BUILD_DIR/quarvel_bench" --benchmark_repetitions="${BENCH_REPETITIONS:-3}" "$@"
# The real program, timed from outside on an X server of its own, without a
# window manager and under metacity (DESKTOP_RUNS runs of each, 5 by default).
if [[ -x "$BUILD_DIR/quarvel_desktop_bench" ]]; then
  tests/with_xvfb.sh "$BUILD_DIR/quarvel_desktop_bench" "$BUILD_DIR/quarvel" "${DESKTOP_RUNS:-5}"
  # And with a screen reader listening (bench/screen_reader.py), on a session
  # bus and an accessibility bus of their own (SCREEN_READER_RUNS runs of
  # each way, 3 by default); the accessibility bus keeps its socket in a
  # runtime folder of its own.
  runtime=$(mktemp -d)
  XDG_RUNTIME_DIR=$runtime dbus-run-session -- tests/with_xvfb.sh "$BUILD_DIR/quarvel_desktop_bench" \
    --screen-reader bench/screen_reader.py "$BUILD_DIR/quarvel" "${SCREEN_READER_RUNS:-3}"
  rm -rf "$runtime"
fi
# Peak memory for one huge line (LINE_MIB, 512 by default); no display needed.
"$BUILD_DIR/quarvel_line_memory" "${LINE_MIB:-512}"
