#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: first the
# plain build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")"

stage() { echo "test.sh: $1 took $((SECONDS - start))s"; start=$SECONDS; }
start=$SECONDS

scripts/setup.sh
stage "set-up and build"
(cd build && ctest --output-on-failure --timeout 600 -j "$(nproc)")
stage "tests"

# Only the test programs: the sanitizer build has no other use.
if [[ ! -f build-sanitize/CMakeCache.txt ]]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVEL_SANITIZE=ON
fi
cmake --build build-sanitize --parallel "$(nproc)" --target test_programs
stage "sanitizer build"
(cd build-sanitize && ctest --output-on-failure --timeout 900 -j "$(nproc)")
stage "sanitizer tests"

scripts/fuzz.sh
stage "fuzzing"
