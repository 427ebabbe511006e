#!/usr/bin/env bash
# Runs accessibility.py on a session bus and an X server of its own, with a
# runtime folder of its own, where the accessibility bus keeps its socket:
#   accessibility.sh QUARVEL FIXTURE
set -euo pipefail
here=$(dirname "$0")
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
dbus-run-session -- "$here/with_xvfb.sh" "$here/accessibility.py" "$@"
