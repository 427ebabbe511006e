#!/usr/bin/env bash
# Runs a command in a fresh X server of its own, on Qt's X11 platform:
#   with_xvfb.sh program [arguments...]
set -euo pipefail

displayfile=$(mktemp)
# -noreset: without it the server resets whenever its last client leaves, and
# a client that connects during the reset (the program, while a test's xdotool
# has just left) is refused.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [[ -s $displayfile ]] && break; sleep 0.1; done
[[ -s $displayfile ]] || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }

export DISPLAY=:$(head -1 "$displayfile")
# Only a server that answers a client is ready.
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "with_xvfb: Xvfb on $DISPLAY accepts no connection" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
"$@"
