#!/usr/bin/env bash
# A virtual X desktop for running Tesvar without a screen: Xvfb, the openbox
# window manager and the trayer notification area, each started as its own
# process whose PID is kept in a state folder so that `stop` ends exactly them.
#
#   virtual-desktop.sh start [--no-tray] [--from N] [--dir DIR]
#       Starts on the first free display number from N (default 60) and prints
#       "export DISPLAY=:N", so that  eval "$(virtual-desktop.sh start)"  works.
#       The state folder (default /tmp/tesvar-desktop-N) keeps PIDs and logs.
#   virtual-desktop.sh stop [:N | --dir DIR]
#       Stops the desktop of display :N (default $DISPLAY) or of that folder.
set -euo pipefail

readonly deadline_seconds=30

die() {
    echo "virtual-desktop: $*" >&2
    exit 1
}

usage() {
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# Polls a command until it succeeds; fails after the deadline.
wait_for() {
    local end=$((SECONDS + deadline_seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

# A zombie counts as ended: whoever adopted it may be slow to reap it.
pid_alive() {
    kill -0 "$1" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]
}

# The lock file names the server that owns the display; another Xvfb may have
# taken the number between our look and our start.
owns_display() {
    local n=$1 pid=$2
    [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] && pid_alive "$pid" \
        && DISPLAY=":$n" xdpyinfo
}

wm_running() {
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

tray_running() {
    DISPLAY=$1 xdotool search --classname '^panel$'
}

stop_dir() {
    local dir=$1 name pid pids=()
    [ -d "$dir" ] || die "no desktop state in $dir"
    # All at once: each of them takes a while to wind down on its own.
    for name in trayer openbox xvfb; do
        [ -f "$dir/$name.pid" ] || continue
        pid=$(cat "$dir/$name.pid")
        pid_alive "$pid" && kill "$pid" 2>/dev/null && pids+=("$pid")
        rm -f "$dir/$name.pid"
    done
    local end=$((SECONDS + 10))
    for pid in "${pids[@]}"; do
        while pid_alive "$pid" && [ $SECONDS -lt $end ]; do sleep 0.05; done
        pid_alive "$pid" && kill -KILL "$pid" 2>/dev/null || true
    done
    rm -f "$dir/display"
}

start() {
    local tray=1 from=60 dir=""
    while [ $# -gt 0 ]; do
        case $1 in
            --no-tray) tray=0 ;;
            --from) from=${2:?}; shift ;;
            --dir) dir=${2:?}; shift ;;
            *) usage ;;
        esac
        shift
    done

    local n=$from pid=""
    for ((attempt = 0; attempt < 20; attempt++)); do
        while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        local state=${dir:-/tmp/tesvar-desktop-$n}
        mkdir -p "$state"
        # No reset when the last client leaves: a client connecting meanwhile would
        # be refused (xdpyinfo is the first to leave).
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset </dev/null >"$state/xvfb.log" 2>&1 &
        pid=$!
        echo "$pid" >"$state/xvfb.pid"
        echo ":$n" >"$state/display"
        if wait_for owns_display "$n" "$pid"; then
            dir=$state
            break
        fi
        # Lost the race for this number, or the server did not come up.
        stop_dir "$state"
        pid=""
        n=$((n + 1))
    done
    [ -n "$pid" ] || die "could not start Xvfb (tried displays :$from to :$n)"
    local display=":$n"

    DISPLAY=$display openbox </dev/null >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/openbox.pid"
    wait_for wm_running "$display" || { stop_dir "$dir"; die "openbox did not start (see its log)"; }

    if [ $tray -eq 1 ]; then
        DISPLAY=$display trayer --edge top --align right --widthtype pixel --width 120 --height 28 \
            </dev/null >"$dir/trayer.log" 2>&1 &
        echo $! >"$dir/trayer.pid"
        wait_for tray_running "$display" || { stop_dir "$dir"; die "trayer did not start"; }
    fi
    echo "export DISPLAY=$display"
}

stop() {
    case ${1:-} in
        --dir) stop_dir "${2:?}" ;;
        :* | "")
            local display=${1:-${DISPLAY:-}}
            [ -n "$display" ] || usage
            stop_dir "/tmp/tesvar-desktop-${display#:}"
            rm -rf "/tmp/tesvar-desktop-${display#:}"
            ;;
        *) usage ;;
    esac
}

case ${1:-} in
    start) shift; start "$@" ;;
    stop) shift; stop "$@" ;;
    *) usage ;;
esac
