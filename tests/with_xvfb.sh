#!/usr/bin/env bash
# Runs a command against an X server of its own (Xvfb on a free display),
# which ends with the command; DISPLAY names that server.
set -euo pipefail

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $displayfile ]] && break; sleep 0.1; done
[[ -s $displayfile ]] || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$displayfile")
"$@"
