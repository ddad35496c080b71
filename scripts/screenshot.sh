#!/usr/bin/env bash
# Takes the README's picture of the main window, docs/main-window.png: brings
# the program's build up to date, starts it on a virtual desktop with a settings store
# of its own, types a word in the wrong layout, repairs it with Ctrl+1 and
# photographs the window with its frame.
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
output=$(realpath -m "${1:-docs/main-window.png}")
program=$root/build/app/Tesvar

[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target Tesvar

scratch=$(mktemp -d)
eval "$(scripts/virtual-desktop.sh start --dir "$scratch/desktop" --owner $$)"
tesvar_pid=""
cleanup() {
    [ -z "$tesvar_pid" ] || kill "$tesvar_pid" 2>/dev/null || true
    scripts/virtual-desktop.sh stop --dir "$scratch/desktop"
    rm -rf "$scratch"
}
trap cleanup EXIT

# Polls a command until it succeeds, for at most 30 seconds.
wait_for() {
    local end=$((SECONDS + 30))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || { echo "screenshot: gave up waiting for: $*" >&2; return 1; }
        sleep 0.1
    done
}

main_window() { wmctrl -lp | awk -v pid="$tesvar_pid" '$3 == pid && $5 == "Tesvar" && $6 ~ /^v/ { print $1; exit }'; }
found_window() { [ -n "$(main_window)" ]; }
is_active() { [ "$(xdotool getactivewindow)" = "$(printf '%d' "$window")" ]; }
# Selects all and copies with the toolbar buttons (19,19 and 93,19).
editor_holds() {
    xdotool mousemove --window "$window" 19 19 click 1 mousemove --window "$window" 93 19 click 1
    [ "$(xclip -selection clipboard -o -t UTF8_STRING)" = "$1" ]
}

(cd resources && XDG_CONFIG_DIRS=$scratch/xdg XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch exec "$program" >"$scratch/tesvar.log" 2>&1) &
tesvar_pid=$!
wait_for found_window
window=$(main_window)
xdotool windowactivate "$window"
wait_for is_active

xdotool type --delay 30 'ghbdtn vbh'
xdotool key ctrl+1
wait_for editor_holds 'привет мир'
xdotool key ctrl+End
# The pointer off the window, so that no button shows its hover look.
xdotool mousemove 1023 767

# The frame is the client area widened by _NET_FRAME_EXTENTS (left, right, top, bottom).
geometry=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
h=$(awk '/Height:/ { print $2 }' <<<"$geometry")
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
mkdir -p "$(dirname "$output")"
import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$output"
echo "Saved $output"
