#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: first the
# plain build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then built with the platform seam's generic
# twins alone (what a build without X11 or Qt's private headers gets), then a
# short bounded fuzzing run.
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

# Neither X11 nor Qt's internals: the tests that need an X server report
# themselves skipped, every other one must pass.
if [[ ! -f build-generic/CMakeCache.txt ]]; then
  cmake -S . -B build-generic -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVEL_X11=OFF -DQUARVEL_EXACT_PENDING=OFF
fi
cmake --build build-generic --parallel "$(nproc)" --target test_programs
stage "generic build"
(cd build-generic && ctest --output-on-failure --timeout 900 -j "$(nproc)")
stage "generic tests"

scripts/fuzz.sh
stage "fuzzing"
