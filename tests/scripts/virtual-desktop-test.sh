#!/usr/bin/env bash
# The virtual desktop script on a shared machine: its state cannot be redirected
# by a planted link, it never ends a process it did not start, and a desktop
# goes when its owner dies however it dies.
set -uo pipefail
script=$(dirname "$(readlink -f "$0")")/../../scripts/virtual-desktop.sh
scratch=$(mktemp -d)
failures=0
passes=0
cleanup() {
    for d in "$scratch"/d*; do [ -d "$d" ] && "$script" stop --dir "$d" >/dev/null 2>&1; done
    kill "${bystander:-}" "${owner:-}" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

check() {
    local what=$1
    shift
    if "$@"; then passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Polls a command for up to 30 seconds.
eventually() {
    local end=$((SECONDS + 30))
    until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.2; done
}

server_of() { awk '{ print $1 }' "$1/xvfb.pid"; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# A wrong call prints the usage from the header comment, and none of the code after it.
usage=$("$script" --bogus 2>&1)
check "the usage names both commands" eval 'grep -q "virtual-desktop.sh start" <<<"$usage" &&
    grep -q "virtual-desktop.sh stop" <<<"$usage"'
check "the usage ends with the comment" eval '! grep -q "set -euo pipefail" <<<"$usage"'

# A link planted where the state would go is refused, and the folder it names stays empty.
mkdir "$scratch/victim"
ln -s "$scratch/victim" "$scratch/dlink"
check "a planted state link is refused" eval '! "$script" start --no-tray --dir "$scratch/dlink" >/dev/null 2>&1'
check "the folder it names stays empty" test -z "$(ls -A "$scratch/victim")"

# Two desktops started at once get displays of their own.
"$script" start --no-tray --dir "$scratch/d1" >"$scratch/out1" 2>&1 &
"$script" start --no-tray --dir "$scratch/d2" >"$scratch/out2" 2>&1 &
wait
display1=$(grep -o 'DISPLAY=:[0-9]*' "$scratch/out1")
display2=$(grep -o 'DISPLAY=:[0-9]*' "$scratch/out2")
check "both desktops started" test -n "$display1" -a -n "$display2"
check "on different displays" test "$display1" != "$display2"

# A PID file that names another process no longer ends that process.
sleep 300 &
bystander=$!
read -r _ started <"$scratch/d1/xvfb.pid"
server1=$(server_of "$scratch/d1")
echo "$bystander $started" >"$scratch/d1/xvfb.pid"
"$script" stop --dir "$scratch/d1" >/dev/null 2>&1
check "an unrelated process survives stop" kill -0 "$bystander"
kill "$server1" 2>/dev/null

# The owner killed outright takes its desktop along.
sleep 300 &
owner=$!
"$script" start --no-tray --dir "$scratch/d3" --owner "$owner" >/dev/null 2>&1
server3=$(server_of "$scratch/d3")
check "the owned desktop runs" kill -0 "$server3"
kill -KILL "$owner"
wait "$owner" 2>/dev/null
check "the desktop goes with its owner" eventually gone "$server3"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
