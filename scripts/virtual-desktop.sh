#!/usr/bin/env bash
# A virtual X desktop for running Tesvar without a screen: Xvfb, the openbox
# window manager and the trayer notification area, each started as its own
# process whose PID is kept in a private state folder so that `stop` ends
# exactly them and nothing that took their PIDs later.
#
#   virtual-desktop.sh start [--no-tray] [--dir DIR] [--owner PID]
#       Starts on a display number the X server picks free and prints
#       "export DISPLAY=:N TESVAR_DESKTOP=DIR", so that
#       eval "$(virtual-desktop.sh start)"  works. The state folder keeps the
#       PIDs and logs: a new private folder (mktemp), or DIR, which must not
#       exist yet. With --owner the desktop also stops when process PID ends,
#       however it ends.
#   virtual-desktop.sh stop [[--dir] DIR]
#       Stops the desktop of that state folder (default $TESVAR_DESKTOP). A
#       private folder goes with it; a DIR given at the start keeps the logs.
set -euo pipefail

readonly deadline_seconds=30
readonly script=$(readlink -f "$0")

die() {
    echo "virtual-desktop: $*" >&2
    exit 1
}

usage() {
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$script" >&2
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

# The start time of a process in clock ticks since boot: with the PID it names
# one process for good, since a PID alone may be reused.
start_time() {
    awk '{ sub(/^.*\) /, ""); print $20 }' "/proc/$1/stat" 2>/dev/null
}

# A zombie counts as ended: whoever adopted it may be slow to reap it.
pid_alive() {
    kill -0 "$1" 2>/dev/null && [ "$(awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null)" != Z ]
}

# Keeps "PID START-TIME" of a process we started.
remember() {
    local name=$1 pid=$2
    echo "$pid $(start_time "$pid")" >"$dir/$name.pid"
}

# The PID recorded under a name, only while it is still the process we started.
recorded_pid() {
    local file=$1 pid started
    read -r pid started <"$file" 2>/dev/null || return 1
    [ -n "$pid" ] && [ "$(start_time "$pid")" = "$started" ] && pid_alive "$pid" && echo "$pid"
}

wm_running() {
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

tray_running() {
    DISPLAY=$1 xdotool search --classname '^panel$'
}

# A state folder of ours: a real folder, not a link, owned by us.
check_state_dir() {
    [ -d "$1" ] && [ ! -L "$1" ] && [ -O "$1" ] || die "not a desktop state folder of ours: $1"
}

stop_dir() {
    local dir=$1 name pid pids=()
    # All at once: each of them takes a while to wind down on its own. Each runs
    # in a session of its own: its process group goes with it.
    for name in watch trayer openbox xvfb; do
        [ -f "$dir/$name.pid" ] || continue
        if pid=$(recorded_pid "$dir/$name.pid"); then
            kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
            pids+=("$pid")
        fi
        rm -f "$dir/$name.pid"
    done
    local end=$((SECONDS + 10))
    for pid in "${pids[@]}"; do
        while pid_alive "$pid" && [ $SECONDS -lt $end ]; do sleep 0.05; done
        pid_alive "$pid" && kill -KILL -- "-$pid" 2>/dev/null || true
    done
}

start() {
    local tray=1 owner=""
    dir=""
    while [ $# -gt 0 ]; do
        case $1 in
            --no-tray) tray=0 ;;
            --dir) dir=${2:?}; shift ;;
            --owner) owner=${2:?}; shift ;;
            *) usage ;;
        esac
        shift
    done
    if [ -n "$dir" ]; then
        mkdir -m 0700 -- "$dir" || die "cannot make the state folder $dir (it must not exist yet)"
    else
        dir=$(mktemp -d "${TMPDIR:-/tmp}/tesvar-desktop.XXXXXX")
        : >"$dir/private"
    fi

    # The server picks a free display number and reports it through a pipe: no
    # race with another server starting at the same time.
    local numberfile=$dir/display
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$numberfile" </dev/null >"$dir/xvfb.log" 2>&1 &
    remember xvfb $!
    # No reset when the last client leaves: a client connecting meanwhile would
    # be refused (xdpyinfo is the first to leave).
    wait_for grep -q '[0-9]' "$numberfile" || { stop_dir "$dir"; die "Xvfb did not start (see $dir/xvfb.log)"; }
    local display=":$(tr -dc 0-9 <"$numberfile")"
    wait_for env DISPLAY="$display" xdpyinfo || { stop_dir "$dir"; die "Xvfb on $display does not answer"; }

    DISPLAY=$display setsid openbox </dev/null >"$dir/openbox.log" 2>&1 &
    remember openbox $!
    wait_for wm_running "$display" || { stop_dir "$dir"; die "openbox did not start (see its log)"; }

    if [ $tray -eq 1 ]; then
        DISPLAY=$display setsid trayer --edge top --align right --widthtype pixel --width 120 --height 28 \
            </dev/null >"$dir/trayer.log" 2>&1 &
        remember trayer $!
        wait_for tray_running "$display" || { stop_dir "$dir"; die "trayer did not start"; }
    fi

    if [ -n "$owner" ]; then
        setsid "$script" watch "$dir" "$owner" </dev/null >/dev/null 2>&1 &
        remember watch $!
    fi
    echo "export DISPLAY=$display TESVAR_DESKTOP=$dir"
}

# Stops the desktop; a folder the script made for itself goes too.
finish() {
    stop_dir "$1"
    if [ -f "$1/private" ]; then rm -rf -- "$1"; fi
}

# Waits for the owner to end, however it ends, then stops the desktop.
watch() {
    local dir=${1:?} owner=${2:?}
    while kill -0 "$owner" 2>/dev/null; do sleep 1; done
    rm -f "$dir/watch.pid"
    finish "$dir"
}

stop() {
    [ "${1:-}" != --dir ] || shift
    local dir=${1:-${TESVAR_DESKTOP:-}}
    [ -n "$dir" ] || usage
    check_state_dir "$dir"
    finish "$dir"
}

case ${1:-} in
    start) shift; start "$@" ;;
    stop) shift; stop "$@" ;;
    watch) shift; watch "$@" ;;
    *) usage ;;
esac
