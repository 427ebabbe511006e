#!/usr/bin/env bash
# Starts the real program in a real X server, types a file's path, presses
# stArt, waits for the list, saves a screenshot and presses clOSe, which must
# end the process at once.
set -euo pipefail
quarvel=$1 grab=$2 fixture=$3 shot=$4

fail() { echo "x11_run: $*" >&2; exit 1; }

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $displayfile ]] && break; sleep 0.1; done
[[ -s $displayfile ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$displayfile")
export QT_QPA_PLATFORM=xcb

# Geometry of the one visible window titled as the main window, as X Y W H.
windows() { xdotool search --onlyvisible --name '^-= qUaRVeL =-$' 2>/dev/null || true; }
geometry() {
  local id=$1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y $WIDTH $HEIGHT"
}

"$quarvel" &
app=$!
for _ in $(seq 100); do [[ -n $(windows) ]] && break; sleep 0.1; done
main=$(windows | head -1)
[[ -n $main ]] || fail "the main window did not appear"
read -r x y w h < <(geometry "$main")
echo "x11_run: main window at $x,$y, ${w}x$h"
(( w == 421 && h == 99 )) || fail "expected the collapsed 421x99 window, got ${w}x$h"

# Twips of the design to a point on the screen, at 15 twips a pixel.
click() { xdotool mousemove $((x + $1 / 15)) $((y + $2 / 15)) click 1; }
click 2000 630                  # txtFileName
xdotool type --delay 1 "$fixture"
click 600 1220                  # btnStart

for _ in $(seq 200); do
  read -r _ _ _ h < <(geometry "$main")
  (( h > 99 )) && [[ $(windows | wc -l) -eq 1 ]] && break
  sleep 0.1
done
(( h > 99 )) || fail "the window did not grow"
[[ $(windows | wc -l) -eq 1 ]] || fail "the dialogs did not go away"
sleep 0.5

# The list, its two buttons and the background must all have been painted.
"$grab" "$shot" "$x" "$y" "$w" "$h" 64 || fail "the window looks unpainted"

click 1470 1220                 # btnClose
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "clOSe did not end the program"; fi
wait "$app" || fail "the program ended with status $?"
app=
echo "x11_run: passed"
