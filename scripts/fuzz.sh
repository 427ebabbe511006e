#!/usr/bin/env bash
# Builds the libFuzzer target with clang into build-fuzz/ and fuzzes for a
# bounded time (FUZZ_SECONDS, 20 by default) from the committed seeds. New
# inputs go to build-fuzz/corpus, so the seeds stay as committed; a failing
# input is written to build-fuzz/ as crash-* and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build-fuzz
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUARVEL_FUZZ=ON -DBUILD_TESTING=OFF -DQUARVEL_BENCH=OFF
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target quarvel_fuzz

mkdir -p "$BUILD_DIR/corpus"
# A fixed seed by default, so a run is repeatable: the bounded run in
# test.sh explores the same inputs every time. FUZZ_SEED=0 picks a new one.
"$BUILD_DIR/tests/fuzz/quarvel_fuzz" -max_total_time="${FUZZ_SECONDS:-20}" -max_len=8192 -seed="${FUZZ_SEED:-1}" \
  -artifact_prefix="$BUILD_DIR/" -print_final_stats=1 \
  "$BUILD_DIR/corpus" tests/fuzz/seeds
