#!/usr/bin/env bash
# Starts the real program in a folder, deletes that folder and presses
# bRoWsE, on the X server that with_xvfb.sh started: the picker must open (in
# the home folder) and close again, and clOSe must still end the program.
set -euo pipefail
quarvel=$1

fail() { echo "x11_gone_folder: $*" >&2; exit 1; }

work=$(mktemp -d)
app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}
# Twips of a window's design to a point on the screen, at 15 twips a pixel.
click() { xdotool mousemove $(($1 + $3 / 15)) $(($2 + $4 / 15)) click 1; }
rss_mb() { echo $(( $(ps -o rss= -p "$app") / 1024 )); }

mkdir "$work/start" "$work/home"
(cd "$work/start" && exec env HOME="$work/home" "$quarvel") &
app=$!
for _ in $(seq 100); do [[ -n $(window '^-= qUaRVeL =-$') ]] && break; sleep 0.1; done
main=$(window '^-= qUaRVeL =-$')
[[ -n $main ]] || fail "the main window did not appear"
read -r x y < <(origin "$main")
rmdir "$work/start"

click "$x" "$y" 5767 637         # btnBrowse
for _ in $(seq 100); do [[ -n $(window '^SeLecT dirREtorY$') ]] && break; sleep 0.1; done
picker=$(window '^SeLecT dirREtorY$')
[[ -n $picker ]] || fail "the picker did not open within 10 s; the program holds $(rss_mb) MB"
echo "x11_gone_folder: the picker opened; the program holds $(rss_mb) MB"

read -r px py < <(origin "$picker")
click "$px" "$py" 5227 3742      # btnCancel
for _ in $(seq 50); do [[ -z $(window '^SeLecT dirREtorY$') ]] && break; sleep 0.1; done
[[ -z $(window '^SeLecT dirREtorY$') ]] || fail "Cancel did not close the picker"

click "$x" "$y" 1477 1222        # btnClose
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "clOSe did not end the program"; fi
wait "$app" || fail "the program ended with status $?"
app=
echo "x11_gone_folder: passed"
