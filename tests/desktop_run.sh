#!/usr/bin/env bash
# The real program on a real desktop, checked through the window system as a
# user would see it:
#   desktop_run.sh DESKTOP quarvel x11_grab x11_watch fixture out
# DESKTOP is one row of the table below, or no-display. Under a window
# manager on Xvfb: the actions each window is allowed, that every window is
# first shown where it stays, centring by the frame the window manager really
# draws (message boxes too), the short window's client area, keys, the main
# window given the focus back after a message and after a run, a whole run
# painted into the list, a run that ends while the user is in another
# program leaving the focus there, and clOSe ending the process, each at
# 96 dpi and at 2x. Under Weston (a Wayland compositor, no XWayland): a whole
# run, with the compositor asked to maximise and to make fullscreen the idle
# main window and the status dialog mid-run; the program must go on. Last,
# started with no display, or one the toolkit can't reach, the program must
# say so in one line and exit 1.
#
# The toolkit's own options are given on every start; none may take effect.
# Screenshots of every window go to the output folder when a check fails.
# A window manager that this release doesn't have is reported as skipped.
set -euo pipefail
row=$1 quarvel=$2 grab=$3 watch=$4 fixture=$5 out=$6
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR

# name | command | the package it comes in | actions it offers whatever a
# window asks for
WMS=(
  "metacity|metacity|metacity|"
  "xfwm4|xfwm4|xfwm4|CLOSE FULLSCREEN"
  "openbox|openbox|openbox|MINIMIZE FULLSCREEN CLOSE"
  "kwin|kwin_x11|kwin-x11|MINIMIZE FULLSCREEN"
  "icewm|icewm|icewm|FULLSCREEN"
)

# name | Xft.dpi | QT_SCALE_FACTOR | X pixels to a device-independent one
SCALES=(
  "96dpi|96|1|1"
  "xft192|192|1|2"
  "scale2|96|2|2"
)

# What each window must be, in the order a run shows them. Centring: by the
# outer size ("plain"), 500 twips low ("lower"), or that of the full-size
# window while the window is short ("short"); a window too short-lived to
# measure is left out. A message box has no row: it is known by a client
# width no window has, and must allow moving and closing.
# name | client width, twips | title | allowed actions | refused actions | centring
WINDOWS=(
  "Quarvel|6315|-= qUaRVeL =-|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE FULLSCREEN|short"
  "BrowseDirs|5745|SeLecT dirREtorY|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE FULLSCREEN|plain"
  "dlgWorking|6045|-= qUaRVeL =-|MOVE|MINIMIZE MAXIMIZE RESIZE FULLSCREEN CLOSE|lower"
  "dlgFilter|4905|-= qUaRVeL =-|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE FULLSCREEN|"
)
MESSAGE_ROW="message||-= qUaRVeL =-|MOVE CLOSE|MINIMIZE MAXIMIZE RESIZE FULLSCREEN|plain"
# The main window's client area, short and full (twips): the file-name row
# and its buttons, which reach 1395, show whole.
SHORT_CLIENT=1505 FULL_CLIENT=4875
SCREEN_W=1366 SCREEN_H=768

skip() { echo "skipped: $*"; exit 0; }
# A field of this window manager's row: 2 its command, 3 its package, 4 what
# it offers anyway.
wm_field() { local w; for w in "${WMS[@]}"; do [[ ${w%%|*} == "$row" ]] && cut -d'|' -f"$1" <<<"$w"; done; return 0; }
work=$(mktemp -d)
shots=$work/shots
mkdir -p "$shots" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# The fixture's addresses, then one long line that keeps the status dialog
# up for a while (a second or more), long enough to measure it where the
# window manager takes its time to show it (kwin, right after another window
# closed), and to go to another program during a run.
input=$work/input.txt
{ cat "$fixture"; head -c 12000000 /dev/zero | tr '\0' a; echo; } >"$input"
xvfb= app= watchers=() others=() failed=0 desktop=
stop_desktop() {
  local p
  for p in $app "${others[@]}" "${watchers[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  [[ -n $xvfb ]] && wait "$xvfb" 2>/dev/null || true
  app= xvfb= watchers=() others=()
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
fail() { echo "desktop_run [$row${desktop:+ $desktop}]: $*" >&2; failed=1; exit 1; }

# Polls a command until it succeeds, for up to $1 tenths of a second.
until_true() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  "$@"
}

start_xvfb() {
  local displayfile=$work/display
  : >"$displayfile"
  Xvfb -displayfd 3 -noreset -screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  until_true 100 test -s "$displayfile" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$displayfile")
  until_true 100 eval "xdpyinfo >/dev/null 2>&1" || fail "Xvfb on $DISPLAY accepts no connection"
}

# A window's client area and frame, in X pixels: x y width height left right top bottom.
measure() {
  local id=$1 geometry extents
  geometry=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  echo "$geometry ${extents:-none}"
}

# Empty when the window is centred within 1 pixel as its rule says, else why
# not; a client height in twips, if given, must be the window's within 1 pixel.
# A window that the screen can't hold where its rule puts it (the status
# dialog, 500 twips low, at 2x) may be kept on the screen instead, as kwin
# keeps every window.
centring_error() {
  local id=$1 rule=$2 client_twips=${3:-}
  read -r x y w h l r t b < <(measure "$id")
  [[ -n $h ]] || { echo "the window is gone"; return; }
  [[ $l != none ]] || { echo "no _NET_FRAME_EXTENTS"; return; }
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v l="$l" -v r="$r" -v t="$t" -v b="$b" -v s="$scale" \
      -v sw="$SCREEN_W" -v sh="$SCREEN_H" -v rule="$rule" -v ct="$client_twips" -v full="$FULL_CLIENT" 'BEGIN {
    px = s / 15                                  # X pixels to a twip at 96 dpi
    left = x - l; top = y - t; ow = w + l + r; oh = h + t + b
    wantLeft = sw / 2 - ow / 2
    designOh = (rule == "short" ? int(full / 15 + 0.5) * s + t + b : oh)
    wantTop = sh / 2 - designOh / 2 + (rule == "lower" ? 500 * px : 0)
    if (wantTop + oh > sh && (top - (sh - oh) <= 1 && sh - oh - top <= 1)) wantTop = sh - oh
    err = ""
    if (left - wantLeft > 1 || wantLeft - left > 1) err = err sprintf(" left %d, centred %.1f;", left, wantLeft)
    if (top - wantTop > 1 || wantTop - top > 1) err = err sprintf(" top %d, centred %.1f;", top, wantTop)
    if (ct != "" && (h - ct * px > 1 || ct * px - h > 1)) err = err sprintf(" client height %d, not %.1f;", h, ct * px)
    if (err != "") printf "frame %d,%d,%d,%d:%s", l, r, t, b, err
  }'
}

# Saves what the screen shows of a window and its frame.
shoot() {
  local name=$1 id=$2 colours=${3:-0}
  read -r x y w h l r t b < <(measure "$id")
  [[ $l == none ]] && l=0 r=0 t=0 b=0
  QT_ENABLE_HIGHDPI_SCALING=0 "$grab" "$shots/$row-$desktop-$name.png" $((x - l)) $((y - t)) \
    $((w + l + r)) $((h + t + b)) "$colours" >/dev/null
}

# Records every window the window manager takes on, when it first does:
# id | client width | title | allowed actions | _MOTIF_WM_HINTS.
watch_windows() {
  local seen=" "
  xprop -root -spy _NET_CLIENT_LIST 2>/dev/null | while read -r line; do
    for id in $(grep -o '0x[0-9a-f]*' <<<"$line"); do
      [[ $seen == *" $id "* ]] && continue
      seen+="$id "
      local title actions width motif
      title=$(xprop -id "$id" _NET_WM_NAME WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p' | head -1)
      actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed 's/.*= //; s/_NET_WM_ACTION_//g; s/,//g')
      width=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/{print $2}')
      motif=$(xprop -id "$id" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
      echo "$id|$width|$title|$actions|$motif" >>"$log"
    done
  done
}

# The client width of a window of the table, in X pixels.
width_of() {
  local name=$1 row n twips
  for row in "${WINDOWS[@]}"; do
    IFS='|' read -r n twips _ <<<"$row"
    [[ $n == "$name" ]] && echo $(( (twips + 7) / 15 * scale ))
  done
}
# The id of the last window of that name the window manager took on; a
# message box is any window of the program's title whose width no window has.
window_id() {
  local name=$1 widths=" "
  if [[ $name == message ]]; then
    for n in Quarvel BrowseDirs dlgWorking dlgFilter; do widths+="$(width_of "$n") "; done
    awk -F'|' -v w="$widths" '$3 == "-= qUaRVeL =-" && index(w, " " $2 " ") == 0 {id = $1} END {print id}' "$log"
  else
    awk -F'|' -v w="$(width_of "$name")" '$2 == w {id = $1} END {print id}' "$log"
  fi
}
count_of() { awk -F'|' -v id="$1" '$1 == id' "$log" | wc -l; }
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
appeared() { [[ -n $(window_id "$1") && $(window_id "$1") != "${2:-}" ]]; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
active_id() { xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -1; }
active() { [[ $(active_id) == "$(printf '0x%x' "$1")" ]]; }
centred() { [[ -z $(centring_error "$@") ]]; }
check_centred() {
  local name=$1 id=$2; shift 2
  until_true 50 centred "$id" "$@" || fail "$name is not centred: $(centring_error "$id" "$@")"
}

# Every window the program showed, against its row: its title, the actions
# the window manager allows it, the ones its hints offer, and that it was
# first shown where it stayed.
check_windows() {
  local id width title actions motif wanted name allowed refused ignored seen
  ignored=$(wm_field 4)
  while IFS='|' read -r id width title actions motif; do
    [[ $title == elsewhere ]] && continue
    wanted=$MESSAGE_ROW
    for r in "${WINDOWS[@]}"; do
      IFS='|' read -r n _ <<<"$r"
      [[ $(width_of "$n") == "$width" ]] && wanted=$r
    done
    IFS='|' read -r name _ want_title allowed refused _ <<<"$wanted"
    [[ $name != message || $title == "$want_title" ]] || fail "a window of width $width came up: \"$title\""
    [[ $title == "$want_title" ]] || fail "$name is titled \"$title\", not \"$want_title\""
    for a in $allowed; do [[ " $actions " == *" $a "* ]] || fail "$name does not allow $a ($actions)"; done
    for a in $refused; do
      [[ " $ignored " == *" $a "* ]] && continue
      [[ " $actions " != *" $a "* ]] || fail "$name allows $a ($actions)"
    done
    # flags: functions and decorations; functions: move (4), and close (32) where allowed
    local functions=4
    [[ " $allowed " == *" CLOSE "* ]] && functions=36
    read -r flags got _ <<<"$motif"
    [[ $((flags)) == 3 && $((got)) == "$functions" ]] || fail "$name's _MOTIF_WM_HINTS are \"$motif\", not functions $functions"
    seen=$(awk -v id="$id" '$1 == id' "$work/places")
    [[ -n $seen ]] || fail "$name ($id) was never seen on the screen"
    awk -v name="$name" '
      NR == 1 {x = $3; y = $4; t = $2; next}
      ($3 - x > 1 || x - $3 > 1 || $4 - y > 1 || y - $4 > 1) {
        printf "%s was first shown at %d,%d and moved to %d,%d %.1f ms later\n", name, x, y, $3, $4, $2 - t; exit 1
      }' <<<"$seen" >"$work/moved" || fail "$(cat "$work/moved")"
  done <"$log"
}

run_x11() {
  local dpi=$1 factor=$2 wm
  log=$work/$desktop.windows
  : >"$log"
  start_xvfb
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
  "$watch" >"$work/places" &
  watchers+=($!)
  wm=$(wm_field 2)
  # A session bus of the window manager's own (kwin and xfwm4 want one),
  # ended with the desktop, and whatever it started with it.
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
  others+=("${bus##*$'\n'}")
  DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*} KWIN_COMPOSE=N $wm >"$work/wm.log" 2>&1 &
  others+=($!)
  until_true 100 wm_ready || fail "$wm did not start: $(cat "$work/wm.log")"
  watch_windows &
  watchers+=($!)

  QT_SCALE_FACTOR=$factor "$quarvel" -platform offscreen -qwindowtitle HELLO -style windows &
  app=$!
  until_true 100 appeared Quarvel || fail "the main window did not appear (were the toolkit's options taken?)"
  local main
  main=$(window_id Quarvel)
  until_true 50 active "$main" || fail "the main window is not active"
  shoot main "$main"
  check_centred "the short main window" "$main" short $SHORT_CLIENT

  # Alt with a letter types nothing, Enter in the box and Escape do nothing.
  xdotool key alt+s alt+t Return Escape
  sleep 0.3
  [[ $(wc -l <"$log") == 1 ]] || fail "a key in the text box opened a window"

  # stArt with the box empty: a message over the status dialog, centred as
  # the windows are; Enter answers it and the status dialog closes.
  xdotool key Tab Tab Tab space
  until_true 100 appeared message || fail "stArt with no file named showed no message"
  local box
  box=$(window_id message)
  shoot message "$box"
  check_centred "the message box" "$box" plain
  xdotool key Return
  until_true 50 gone "$box" || fail "Enter did not answer the message"
  until_true 50 gone "$(window_id dlgWorking)" || fail "the status dialog stayed after the message"
  until_true 50 active "$main" || fail "the main window is not active after the message but $(active_id)"

  # The path is typed where focus starts; Enter presses the focused button;
  # the picker's Alt+C is its Cancel.
  xdotool key shift+Tab shift+Tab shift+Tab
  xdotool type --delay 1 "$input"
  xdotool key Tab Return
  until_true 100 appeared BrowseDirs || fail "Enter on bRoWsE opened no picker"
  local picker
  picker=$(window_id BrowseDirs)
  shoot picker "$picker"
  check_centred "the file picker" "$picker" plain
  xdotool key alt+c
  until_true 50 gone "$picker" || fail "Alt+C did not cancel the picker"

  # Space presses stArt.
  local before
  before=$(window_id dlgWorking)
  xdotool key Tab Tab space
  until_true 100 appeared dlgWorking "$before" || fail "Space on stArt opened no status dialog"
  local working
  working=$(window_id dlgWorking)
  shoot status "$working"
  check_centred "the status dialog" "$working" lower
  until_true 600 gone "$working" || fail "the run did not end"
  until_true 50 active "$main" || fail "the main window is not active after the run but $(active_id)"

  # The list, its two buttons and the background must all have been painted.
  check_centred "the full-size main window" "$main" short $FULL_CLIENT
  sleep 0.5
  shoot main "$main" 64 || fail "the main window looks unpainted"
  xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN && fail "the main window is hidden after the run"

  # A run during which the user goes to another program ends with the focus
  # still there; the main window may only ask for attention.
  xmessage -title elsewhere -geometry +0+0 -timeout 300 elsewhere >"$work/xmessage.log" 2>&1 &
  others+=($!)
  # A loaded machine (the other tests run beside this one) may take a while.
  # Should the log of windows miss it, it is looked for by its title, once
  # the window manager lists it (and so has given it the focus it takes).
  local other
  listed_other() {
    other=$(xdotool search --onlyvisible --name '^elsewhere$' 2>/dev/null | head -1)
    [[ -n $other ]] && xprop -root _NET_CLIENT_LIST | grep -qw "$(printf '0x%x' "$other")"
  }
  until_true 200 eval 'other=$(awk -F"|" "\$3 == \"elsewhere\" {print \$1}" "$log"); [[ -n $other ]]' ||
    until_true 100 listed_other ||
    fail "the other program did not come up: $(cat "$work/xmessage.log"); $(xwininfo -root -tree | grep -c elsewhere) windows so named"
  # Whatever focus the window manager gives a new window, it has given
  # before the main window is asked for again (a loaded machine is slow).
  until_true 50 active "$other" || true
  activate_main() {
    xdotool windowactivate --sync "$main" || true
    until_true 50 active "$main" || fail "the main window could not be activated again"
  }
  activate_main
  # A focus the window manager gives the other program late would take the
  # keys: the main window must still be active a moment later.
  sleep 0.5
  active "$main" || activate_main
  xdotool key shift+Tab shift+Tab shift+Tab ctrl+a
  xdotool type --delay 1 "$input"
  before=$(window_id dlgWorking)
  # The status dialog, should the log of windows miss it: on a loaded
  # machine the window manager may take on a window late, or not before it
  # is gone. Any new window of the program's title and the dialog's width,
  # shown yet or not, asked of the X server.
  local known
  known=" $(xdotool search --name '^-= qUaRVeL =-$' 2>/dev/null | tr '\n' ' ') "
  made_working() {
    local id
    for id in $(xdotool search --name '^-= qUaRVeL =-$' 2>/dev/null); do
      [[ $known == *" $id "* ]] && continue
      [[ $(xwininfo -id "$id" 2>/dev/null | awk '/Width:/{print $2}') == "$(width_of dlgWorking)" ]] &&
        working=$(printf '0x%x' "$id") && return 0
    done
    return 1
  }
  xdotool key Tab Tab Tab space
  until_true 300 eval 'appeared dlgWorking "$before" && working=$(window_id dlgWorking) || made_working' ||
    { shoot second-run "$main"; cp "$log" "$shots/$row-$desktop-windows.log"
      fail "stArt opened no status dialog ($(active_id) is active; the main window is $(printf '0x%x' "$main"))"; }
  # Found as it was made, it is on the screen once the window manager has
  # shown it (and given it the focus it gives), unless it is gone by then.
  until_true 300 eval 'xwininfo -id "$working" 2>/dev/null | grep -q IsViewable || ! xwininfo -id "$working" >/dev/null 2>&1' ||
    true
  xdotool windowactivate --sync "$other" || true
  until_true 50 active "$other" || fail "the other program could not be activated"
  # Only a run still going once the user is elsewhere tells: on a loaded
  # machine the window manager may show the dialog so late that the run is
  # as good as over by then, and its next window rightly takes the focus.
  local during=yes
  xwininfo -id "$working" 2>/dev/null | grep -q IsViewable || during=
  until_true 900 gone "$working" || fail "the run did not end"
  sleep 1
  if [[ -n $during ]]; then
    active "$other" || fail "a run that ended took the focus from the other program ($(active_id) is active)"
  else
    echo "desktop_run [$row $desktop]: the run was over before the other program was active: its focus not checked"
  fi
  kill "${others[-1]}" 2>/dev/null || true
  check_windows

  # clOSe ends the program at once.
  read -r x y _ < <(measure "$main")
  xdotool mousemove $((x + 1470 * scale / 15)) $((y + 1220 * scale / 15)) click 1
  until_true 50 eval '! kill -0 $app 2>/dev/null' || fail "clOSe did not end the program"
  wait "$app" || fail "the program ended with status $?"
  app=
  stop_desktop
  echo "desktop_run [$row $desktop]: passed"
}

# ---- Wayland: Weston, drawn into a window of an X server so that xdotool
# can give it keys, with no XWayland.

# Every toplevel the program made on Wayland, in order, one a line: the
# width it first asked for as its minimum (a window is known by it: newer
# toolkits then ask again with their own decorations' room added), the last
# minimum and maximum size it asked for, and whether it is still open. A
# toplevel's number may be used again once it is destroyed.
wayland_windows() {
  awk '
    function done(t, open) { if (t in first) { print first[t] "|" min[t] "|" max[t] "|" open; delete first[t]; delete min[t]; delete max[t] } }
    match($0, /xdg_toplevel[@#][0-9]+\.destroy\(/) { s = substr($0, RSTART, RLENGTH); split(s, a, /[@#.(]+/); done(a[2], "closed") }
    match($0, /xdg_toplevel[@#][0-9]+\.set_min_size\([0-9]+, [0-9]+\)/) { s = substr($0, RSTART, RLENGTH); split(s, a, /[@#.(, )]+/)
      if (!(a[2] in first)) first[a[2]] = a[4]; min[a[2]] = a[4] " " a[5] }
    match($0, /xdg_toplevel[@#][0-9]+\.set_max_size\([0-9]+, [0-9]+\)/) { s = substr($0, RSTART, RLENGTH); split(s, a, /[@#.(, )]+/); max[a[2]] = a[4] " " a[5] }
    END { for (t in first) done(t, "open") }' "$work/wayland.log"
}
# The last size a window of that first width (pixels) asked for as its
# minimum and maximum: "min max|min max", or nothing.
wayland_limits() { wayland_windows | awk -F'|' -v w="$1" '$1 == w {print $2 "|" $3}' | tail -1; }
# Whether a window of that first width is open on Wayland now.
wayland_open() { wayland_windows | grep -q "^$1|.*|open$"; }
# Whether one of the program's windows has the keyboard on Wayland: the
# last keyboard focus event it was sent is an enter.
wayland_keyboard() {
  awk 'match($0, /wl_keyboard[@#][0-9]+\.(enter|leave)\(/) { last = substr($0, RSTART, RLENGTH) }
    END { exit last !~ /enter/ }' "$work/wayland.log"
}
wayland_keys() { grep -c 'wl_keyboard[@#][0-9]*\.key(' "$work/wayland.log"; }
alive() { kill -0 "$app" 2>/dev/null; }

run_weston() {
  command -v weston >/dev/null || skip "weston is not installed"
  start_xvfb
  local socket=quarvel-weston
  weston --backend=x11-backend.so --use-pixman --socket=$socket --width=$SCREEN_W --height=$SCREEN_H \
    --idle-time=0 >"$work/wm.log" 2>&1 &
  others+=($!)
  until_true 100 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(cat "$work/wm.log")"
  sleep 1   # its panel comes up

  # The program's side of the protocol is logged to see what it asked for.
  env -u DISPLAY WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client \
    "$quarvel" -platform offscreen -qwindowtitle HELLO -style windows 2>"$work/wayland.log" &
  app=$!
  until_true 100 eval 'grep -q "set_title(\"-= qUaRVeL =-\")" "$work/wayland.log"' ||
    fail "the main window did not come up on Wayland: $(grep -v '^\[' "$work/wayland.log" | head -5)"
  sleep 1
  # The compositor maximises and makes fullscreen the idle main window.
  xdotool key super+shift+m; sleep 0.5
  alive || fail "maximising the main window ended the program: $(grep -v '^\[' "$work/wayland.log" | tail -3)"
  xdotool key super+shift+f; sleep 0.5
  alive || fail "making the main window fullscreen ended the program: $(grep -v '^\[' "$work/wayland.log" | tail -3)"

  xdotool type --delay 1 "$input"
  xdotool key Tab Tab Tab space
  local status_width=$(( (6045 + 7) / 15 ))
  until_true 100 eval '[[ -n $(wayland_limits $status_width) ]]' || fail "stArt opened no status dialog"
  sleep 0.5
  xdotool key super+shift+m; sleep 0.5
  alive || fail "maximising the status dialog ended the program: $(grep -v '^\[' "$work/wayland.log" | tail -3)"
  xdotool key super+shift+f; sleep 0.5
  alive || fail "making the status dialog fullscreen ended the program: $(grep -v '^\[' "$work/wayland.log" | tail -3)"
  # The pointer goes all over the screen, over the status dialog too: the
  # toolkit's animated busy pointer could end the program (see below).
  local x y
  for y in $(seq 60 120 $SCREEN_H); do
    for x in $(seq 60 120 $SCREEN_W); do xdotool mousemove "$x" "$y"; sleep 0.02; done
  done
  alive || fail "the pointer over the windows ended the program: $(grep -v '^\[' "$work/wayland.log" | tail -3)"
  # The run goes on to the end: the progress dialog comes and goes.
  local filter_width=$(( (4905 + 7) / 15 ))
  until_true 900 eval '[[ -n $(wayland_limits $filter_width) ]]' || fail "the run did not reach the progress dialog"
  # And to its end, which a loaded machine may take a while to reach: the
  # keys below are for the main window.
  until_true 300 eval '! wayland_open $filter_width' || fail "the progress dialog did not close"
  sleep 1
  alive || fail "the program ended during the run"

  # Every pointer shown is a still picture: the toolkit's Wayland client
  # animates its busy and wait pointers, and at their frames now and then
  # crashes. A pointer's surface that asks for frames, from when it is made
  # the pointer until it is destroyed (and its number perhaps used again),
  # is animated.
  local pointers
  pointers=$(awk '
    match($0, /wl_pointer[@#][0-9]+\.set_cursor\([0-9]+, wl_surface[@#][0-9]+/) {
      s = substr($0, RSTART, RLENGTH); sub(/.*, /, "", s); pointer[s] = 1; seen++ }
    match($0, /-> wl_surface[@#][0-9]+\.(frame|destroy)\(/) {
      s = substr($0, RSTART + 3, RLENGTH - 3); split(s, part, "."); sub(/\($/, "", part[2])
      if (part[1] in pointer) { if (part[2] == "frame") animated = part[1]; else delete pointer[part[1]] } }
    END { print (animated != "" ? animated : seen ? "still" : "none") }' "$work/wayland.log")
  [[ $pointers != none ]] || fail "the pointer went over no window"
  [[ $pointers == still ]] || fail "a pointer is animated ($pointers asks for frames)"

  # Every window is a fixed-size toplevel.
  local name twips limits
  for r in "${WINDOWS[@]}"; do
    IFS='|' read -r name twips _ <<<"$r"
    [[ $name == BrowseDirs ]] && continue   # not opened here
    limits=$(wayland_limits $(( (twips + 7) / 15 )))
    [[ -n $limits ]] || fail "$name set no size limits"
    [[ ${limits%|*} == "${limits#*|}" ]] || fail "$name is not of a fixed size (minimum|maximum: $limits)"
  done

  # clOSe, from the keyboard, ends the program at once, once the compositor
  # has given the keyboard back to the main window after the run.
  until_true 300 wayland_keyboard || fail "the keyboard did not come back to the main window after the run"
  local keys
  keys=$(wayland_keys)
  xdotool key shift+Tab space
  until_true 50 eval '! alive' || fail "clOSe did not end the program ($(( $(wayland_keys) - keys )) key events reached it)"
  wait "$app" || fail "the program ended with status $?"
  app=
  stop_desktop
  echo "desktop_run [$row]: passed"
}

# ---- No display at all, or one the toolkit can't reach: one line, status 1.
run_no_display() {
  start_xvfb
  local x_display=$DISPLAY
  unset DISPLAY
  local empty=$work/empty
  mkdir -p "$empty"
  chmod 700 "$empty"
  # DISPLAY | WAYLAND_DISPLAY | what the line must name
  local cases=(
    "||DISPLAY is not set"
    ":97||\":97\""
    "$x_display.7||\"$x_display.7\""
    "|/tmp/.X11-unix/X${x_display#:}|Wayland"
  )
  for c in "${cases[@]}"; do
    IFS='|' read -r display wayland named <<<"$c"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY ${display:+DISPLAY=$display} ${wayland:+WAYLAND_DISPLAY=$wayland} \
      XDG_RUNTIME_DIR="$empty" "$quarvel" -platform offscreen 2>"$work/stderr" >/dev/null || status=$?
    said=$(cat "$work/stderr")
    (( status == 1 )) || fail "DISPLAY=$display WAYLAND_DISPLAY=$wayland: exit status $status, not 1 ($said)"
    [[ $(wc -l <"$work/stderr") == 1 ]] || fail "DISPLAY=$display WAYLAND_DISPLAY=$wayland: not one line: $said"
    [[ $said == *"$named"* && $said == *"desktop program"* ]] || fail "DISPLAY=$display WAYLAND_DISPLAY=$wayland: $said"
  done
  stop_desktop
  echo "desktop_run [$row]: passed"
}

case $row in
  no-display) run_no_display ;;
  weston) run_weston ;;
  *)
    found=$(wm_field 2)
    [[ -n $found ]] || fail "no such desktop"
    binary=${found##* }
    command -v "$binary" >/dev/null || skip "$binary is not installed (Debian: $(wm_field 3))"
    for s in "${SCALES[@]}"; do
      IFS='|' read -r desktop dpi factor scale <<<"$s"
      run_x11 "$dpi" "$factor"
    done
    ;;
esac
