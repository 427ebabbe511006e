#!/usr/bin/env bash
# Installs what building and testing Quarvel need on Debian or Ubuntu, then
# configures and builds into build/. On a warm machine it installs nothing and
# only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libgl-dev
  libxcb1-dev libxcb-xtest0-dev
  xvfb xauth xdotool xclip x11-utils x11-xserver-utils metacity fonts-dejavu-core fonts-noto-core
  dbus at-spi2-core python3-pyatspi   # reading the windows as a screen reader does
  qt6-translations-l10n               # Qt's own words in the user's language
  clang libclang-rt-dev libbenchmark-dev
  fuse3 libfuse3-dev pkgconf   # a file system that stalls a read, for the tests
  desktop-file-utils appstream dpkg-dev file lintian   # checking what is installed; the .deb
  # The desktops the real-desktop test runs under (tests/desktop_run.sh);
  # kwin draws no frame at all without a decoration of its own.
  xfwm4 openbox kwin-x11 kwin-style-breeze icewm weston qt6-wayland dbus-daemon
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    SUDO=()
  elif command -v sudo >/dev/null; then
    SUDO=(sudo)
  else
    echo "setup: these packages are missing and I can't install them (not root, no sudo):" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  if ! command -v apt-get >/dev/null; then
    echo "setup: this is not a Debian or Ubuntu machine; install the equivalents of:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
