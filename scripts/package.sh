#!/usr/bin/env bash
# Builds the Debian package quarvel_<version>_<arch>.deb in the top folder,
# from an optimised build in build-package/ with the same install rules as
# `cmake --install`. Install it with: sudo apt-get install ./quarvel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# The same packages as for building and testing, then a build of the program alone.
BUILD_DIR=build-package scripts/setup.sh -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQUARVEL_BENCH=OFF
rm -f quarvel_*.deb
cpack --config build-package/CPackConfig.cmake -B build-package/packages
mv build-package/packages/quarvel_*.deb .
ls quarvel_*.deb
