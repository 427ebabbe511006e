#!/usr/bin/env bash
# The real program on a real X server under a real window manager, checked
# through the window system as a user would see it: which title-bar buttons
# each window is allowed, centring by the frame the window manager really
# draws, keys, a whole run painted into the list, and clOSe ending the
# process. Each desktop of the table runs it once, at 96 dpi and at 2x. Last,
# the program started with no display must say so and exit 1.
#
# The toolkit's own options are given on every start; none may take effect.
# Screenshots of every window go to the output folder when a check fails.
# QUARVEL_WM picks another window manager to try by hand (default metacity).
set -euo pipefail
quarvel=$1 grab=$2 fixture=$3 out=$4
wm=${QUARVEL_WM:-metacity}
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR

# name | Xft.dpi | QT_SCALE_FACTOR | X pixels to a device-independent one
DESKTOPS=(
  "96dpi|96|1|1"
  "xft192|192|1|2"
  "scale2|96|2|2"
)

# What each window must be, in the order a run shows them. Centring: by the
# outer size ("plain"), 500 twips low ("lower"), or that of the full-size
# window while the window is short ("short"); a window too short-lived to
# measure is left out.
# name | client width, twips | title | allowed actions | refused actions | centring
WINDOWS=(
  "Quarvel|6315|-= qUaRVeL =-|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE|short"
  "BrowseDirs|5745|SeLecT dirREtorY|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE|plain"
  "dlgWorking|6045|-= qUaRVeL =-|MOVE|MINIMIZE MAXIMIZE RESIZE CLOSE|lower"
  "dlgFilter|4905|-= qUaRVeL =-|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE|"
)
SCREEN_W=1366 SCREEN_H=768

work=$(mktemp -d)
shots=$work/shots
mkdir -p "$shots" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# The fixture's addresses, then one long line that keeps the status dialog
# up for a while.
input=$work/input.txt
{ cat "$fixture"; head -c 1500000 /dev/zero | tr '\0' a; echo; } >"$input"
xvfb= app= watcher= failed=0
stop_desktop() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  [[ -n $watcher ]] && kill "$watcher" 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  [[ -n $xvfb ]] && wait "$xvfb" 2>/dev/null || true
  app= watcher= xvfb=
}
finish() {
  stop_desktop
  if ((failed)); then
    mkdir -p "$out"
    cp "$shots"/*.png "$out"/ 2>/dev/null || true
    echo "desktop_run: screenshots in $out" >&2
  fi
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "desktop_run [$desktop]: $*" >&2; failed=1; exit 1; }

# Polls a command until it succeeds, for up to $1 tenths of a second.
until_true() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  "$@"
}

# A window's client area and frame, in X pixels: x y width height left right top bottom.
measure() {
  local id=$1 geometry extents
  geometry=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  echo "$geometry ${extents:-none}"
}

# Empty when the window is centred within 1 pixel as its rule says, else why not.
centring_error() {
  local id=$1 rule=$2 height_twips=${3:-}
  read -r x y w h l r t b < <(measure "$id")
  [[ $l != none ]] || { echo "no _NET_FRAME_EXTENTS"; return; }
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v l="$l" -v r="$r" -v t="$t" -v b="$b" -v s="$scale" \
      -v sw="$SCREEN_W" -v sh="$SCREEN_H" -v rule="$rule" -v ht="$height_twips" 'BEGIN {
    px = s / 15                                  # X pixels to a twip at 96 dpi
    left = x - l; top = y - t; ow = w + l + r; oh = h + t + b
    wantLeft = sw / 2 - ow / 2
    designOh = (rule == "short" ? int(4875 / 15 + 0.5) * s + t + b : oh)
    wantTop = sh / 2 - designOh / 2 + (rule == "lower" ? 500 * px : 0)
    err = ""
    if (left - wantLeft > 1 || wantLeft - left > 1) err = err sprintf(" left %d, centred %.1f;", left, wantLeft)
    if (top - wantTop > 1 || wantTop - top > 1) err = err sprintf(" top %d, centred %.1f;", top, wantTop)
    if (ht != "" && (oh - ht * px > 1 || ht * px - oh > 1)) err = err sprintf(" outer height %d, not %.1f;", oh, ht * px)
    if (err != "") printf "frame %d,%d,%d,%d:%s", l, r, t, b, err
  }'
}

# Saves what the screen shows of a window and its frame.
shoot() {
  local name=$1 id=$2 colours=${3:-0}
  read -r x y w h l r t b < <(measure "$id")
  [[ $l == none ]] && l=0 r=0 t=0 b=0
  QT_ENABLE_HIGHDPI_SCALING=0 "$grab" "$shots/${wm##* }-$desktop-$name.png" $((x - l)) $((y - t)) \
    $((w + l + r)) $((h + t + b)) "$colours" >/dev/null
}

# Records every window the window manager takes on, when it first does:
# id | client width | title | allowed actions.
watch_windows() {
  local seen=" "
  xprop -root -spy _NET_CLIENT_LIST 2>/dev/null | while read -r line; do
    for id in $(grep -o '0x[0-9a-f]*' <<<"$line"); do
      [[ $seen == *" $id "* ]] && continue
      seen+="$id "
      local title actions width
      title=$(xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
      actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed 's/.*= //; s/_NET_WM_ACTION_//g; s/,//g')
      width=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/{print $2}')
      echo "$id|$width|$title|$actions" >>"$log"
    done
  done
}

# The id of the window of that name, once the window manager has it.
window_id() {
  local name=$1 row want
  for row in "${WINDOWS[@]}"; do
    IFS='|' read -r n twips _ <<<"$row"
    [[ $n == "$name" ]] && want=$(( (twips + 7) / 15 * scale ))
  done
  awk -F'|' -v w="$want" '$2 == w {print $1; exit}' "$log"
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
appeared() { [[ -n $(window_id "$1") ]]; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
active() { [[ $(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -1) == "$(printf '0x%x' "$1")" ]]; }
centred() { [[ -z $(centring_error "$@") ]]; }
check_centred() {
  local name=$1 id=$2; shift 2
  until_true 50 centred "$id" "$@" || fail "$name is not centred: $(centring_error "$id" "$@")"
}

# The window manager's view of each window against the table.
check_windows() {
  local row name twips title allowed refused seen
  for row in "${WINDOWS[@]}"; do
    IFS='|' read -r name twips title allowed refused _ <<<"$row"
    local id
    id=$(window_id "$name")
    [[ -n $id ]] || fail "$name was never shown"
    IFS='|' read -r _ _ got_title got_actions < <(grep "^$id|" "$log")
    [[ $got_title == "$title" ]] || fail "$name is titled \"$got_title\", not \"$title\""
    for a in $allowed; do [[ " $got_actions " == *" $a"* ]] || fail "$name does not allow $a ($got_actions)"; done
    for a in $refused; do [[ " $got_actions " != *" $a"* ]] || fail "$name allows $a ($got_actions)"; done
  done
  seen=$(cut -d'|' -f2 "$log" | tr '\n' ' ')
  (( $(wc -l <"$log") == ${#WINDOWS[@]} )) || fail "other windows came up (client widths: $seen)"
}

run_desktop() {
  local dpi=$1 factor=$2
  log=$work/$desktop.windows
  : >"$log"
  local displayfile=$work/display
  Xvfb -displayfd 3 -noreset -screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  until_true 100 test -s "$displayfile" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$displayfile")
  until_true 100 eval "xdpyinfo >/dev/null 2>&1" || fail "Xvfb on $DISPLAY accepts no connection"
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
  $wm >"$work/wm.log" 2>&1 &
  until_true 100 wm_ready || fail "$wm did not start: $(cat "$work/wm.log")"
  watch_windows &
  watcher=$!

  QT_SCALE_FACTOR=$factor "$quarvel" -platform offscreen -qwindowtitle HELLO -style windows &
  app=$!
  until_true 100 appeared Quarvel || fail "the main window did not appear (were the toolkit's options taken?)"
  local main
  main=$(window_id Quarvel)
  until_true 50 active "$main" || fail "the main window is not active"
  shoot main "$main"
  check_centred "the short main window" "$main" short 1910

  # Alt with a letter types nothing, Enter in the box and Escape do nothing;
  # the path is typed where focus starts.
  xdotool key alt+s alt+t Return Escape
  xdotool type --delay 1 "$input"
  sleep 0.3
  [[ $(wc -l <"$log") == 1 ]] || fail "a key in the text box opened a window"

  # Enter presses the focused button; the picker's Alt+C is its Cancel.
  xdotool key Tab Return
  until_true 100 appeared BrowseDirs || fail "Enter on bRoWsE opened no picker"
  local picker
  picker=$(window_id BrowseDirs)
  shoot picker "$picker"
  check_centred "the file picker" "$picker" plain
  xdotool key alt+c
  until_true 50 gone "$picker" || fail "Alt+C did not cancel the picker"

  # Space presses stArt.
  xdotool key Tab Tab space
  until_true 100 appeared dlgWorking || fail "Space on stArt opened no status dialog"
  local working
  working=$(window_id dlgWorking)
  shoot status "$working"
  check_centred "the status dialog" "$working" lower
  until_true 600 gone "$working" || fail "the run did not end"
  until_true 50 active "$main" || fail "the main window is not active after the run but $(xprop -root _NET_ACTIVE_WINDOW)"
  check_windows

  # The list, its two buttons and the background must all have been painted.
  check_centred "the full-size main window" "$main" short 5280
  sleep 0.5
  shoot main "$main" 64 || fail "the main window looks unpainted"
  xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN && fail "the main window is hidden after the run"

  # clOSe ends the program at once.
  read -r x y _ < <(measure "$main")
  xdotool mousemove $((x + 1470 * scale / 15)) $((y + 1220 * scale / 15)) click 1
  until_true 50 eval '! kill -0 $app 2>/dev/null' || fail "clOSe did not end the program"
  wait "$app" || fail "the program ended with status $?"
  app=
  stop_desktop
  echo "desktop_run [$desktop]: passed under $wm"
}

for row in "${DESKTOPS[@]}"; do
  IFS='|' read -r desktop dpi factor scale <<<"$row"
  run_desktop "$dpi" "$factor"
done

# No display at all, or one that can't be opened: one line, exit status 1.
desktop=no-display
empty=$XDG_RUNTIME_DIR   # no Wayland socket in it
# DISPLAY | what the line must name
NO_DISPLAYS=(
  "|DISPLAY is not set"
  ":97|\":97\""
)
for row in "${NO_DISPLAYS[@]}"; do
  IFS='|' read -r display named <<<"$row"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY ${display:+DISPLAY=$display} XDG_RUNTIME_DIR="$empty" \
    "$quarvel" -platform offscreen 2>"$work/stderr" >/dev/null || status=$?
  said=$(cat "$work/stderr")
  (( status == 1 )) || fail "DISPLAY=$display: exit status $status, not 1 ($said)"
  [[ $(wc -l <"$work/stderr") == 1 ]] || fail "DISPLAY=$display: not one line: $said"
  [[ $said == *"$named"* && $said == *"desktop program"* ]] || fail "DISPLAY=$display: $said"
done
echo "desktop_run: no display: passed"
