#!/usr/bin/env bash
# A fresh Debian 12 system in a folder, for trying the package as a new user gets it: debootstrap's
# minimal base with apt's sources as this machine has them, the Russian locale generated and an
# ordinary user "tester" (uid 1000). The base is made once and kept; tests work on copies of it.
# Needs root.
#
#   clean-root.sh base CACHE
#       Makes the base CACHE/bookworm unless it is there already (the first time takes a few
#       minutes and needs the Debian archive), and prints its path. The packages debootstrap
#       fetched stay in CACHE/debootstrap, so making the base again fetches nothing.
#   clean-root.sh copy BASE ROOT
#       Copies the base to ROOT, which must not exist yet.
#   clean-root.sh run ROOT [--apt-cache DIR] [--display :N] [--as USER] COMMAND...
#       Runs COMMAND inside ROOT, as root or as USER with the environment a login gives (HOME,
#       USER, PATH, XDG_RUNTIME_DIR) and nothing else; `env NAME=VALUE ...` adds to it. /proc,
#       /dev, the DNS setting, apt's downloads (DIR, kept between copies) and the socket of the
#       X display :N are bound into ROOT in a mount namespace of the command's own, so nothing
#       stays mounted when it ends. COMMAND keeps the PID of this script.
set -euo pipefail

readonly script=$(readlink -f "$0")
readonly suite=bookworm
readonly user=tester

die() {
    echo "clean-root: $*" >&2
    exit 1
}

usage() {
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$script" >&2
    exit 2
}

# The archive this machine installs the suite from: the first one its apt sources name.
mirror() {
    local uri
    uri=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -v security | head -n 1 || true)
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++)
        if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$uri" ] || die "no Debian archive in this machine's apt sources"
    echo "$uri"
}

# apt's sources and its settings for reaching them (proxies, validity), as this machine has them.
copy_apt_sources() {
    local root=$1 file
    : >"$root/etc/apt/sources.list"
    [ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ ! -f "$file" ] || cp "$file" "$root/etc/apt/sources.list.d/"
    done
    for file in /etc/apt/apt.conf.d/*; do
        [ -f "$file" ] && grep -q '^[[:space:]]*Acquire::' "$file" && cp "$file" "$root/etc/apt/apt.conf.d/"
    done
    return 0
}

make_base() {
    local cache=$1 base=$1/$suite partial=$1/$suite.partial
    mkdir -p "$cache/debootstrap"
    exec 9>"$cache/lock"
    flock 9
    if [ ! -d "$base" ]; then
        echo "clean-root: making $base with debootstrap (a few minutes)" >&2
        rm -rf "$partial"
        # debootstrap mounts /proc and /sys in the new system: in a namespace of its own they
        # go with it, however it ends.
        unshare --mount --propagation private -- debootstrap --variant=minbase --include=locales \
            --cache-dir="$(readlink -f "$cache/debootstrap")" "$suite" "$partial" "$(mirror)" \
            >"$cache/debootstrap.log" 2>&1 || die "debootstrap failed; see $cache/debootstrap.log"
        copy_apt_sources "$partial"
        echo "ru_RU.UTF-8 UTF-8" >"$partial/etc/locale.gen"
        chroot "$partial" locale-gen >/dev/null
        chroot "$partial" useradd --create-home --uid 1000 --shell /bin/bash "$user"
        install -d -m 0700 -o 1000 -g 1000 "$partial/run/user/1000"
        mv "$partial" "$base"
    fi
    echo "$base"
}

copy() {
    local base=$1 root=$2
    [ -d "$base/usr" ] || die "not a base: $base"
    [ ! -e "$root" ] || die "$root exists"
    cp -a --reflink=auto "$base" "$root"
}

run() {
    local root=$1 apt_cache="" display="" as=""
    shift
    while [ $# -gt 0 ]; do
        case $1 in
            --apt-cache) apt_cache=$(readlink -f "${2:?}"); shift ;;
            --display) display=${2:?}; shift ;;
            --as) as=${2:?}; shift ;;
            *) break ;;
        esac
        shift
    done
    [ $# -gt 0 ] || usage
    [ -d "$root/usr" ] || die "not a root: $root"
    exec unshare --mount --propagation private -- "$script" enter "$root" "$apt_cache" "$display" "$as" "$@"
}

# Inside the namespace of run.
enter() {
    local root=$1 apt_cache=$2 display=$3 as=$4
    shift 4
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    [ ! -f /etc/resolv.conf ] || { touch "$root/etc/resolv.conf" && mount --bind /etc/resolv.conf "$root/etc/resolv.conf"; }
    if [ -n "$apt_cache" ]; then
        mkdir -p "$apt_cache/partial"
        mount --bind "$apt_cache" "$root/var/cache/apt/archives"
    fi
    if [ -n "$display" ]; then
        local number=${display#*:}
        number=${number%%.*}
        mkdir -p "$root/tmp/.X11-unix"
        touch "$root/tmp/.X11-unix/X$number"
        mount --bind "/tmp/.X11-unix/X$number" "$root/tmp/.X11-unix/X$number"
        set -- env DISPLAY="$display" "$@"
    fi
    if [ -z "$as" ]; then
        exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
            DEBIAN_FRONTEND=noninteractive "$@"
    fi
    local uid home
    uid=$(chroot "$root" id -u "$as")
    home=$(chroot "$root" getent passwd "$as" | cut -d: -f6)
    exec chroot "$root" setpriv --reuid="$as" --regid="$as" --init-groups -- \
        env -i HOME="$home" USER="$as" LOGNAME="$as" SHELL=/bin/bash \
        PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="/run/user/$uid" "$@"
}

[ $# -gt 0 ] || usage
[ "$(id -u)" -eq 0 ] || die "needs root"
command=$1
shift
case $command in
    base) [ $# -eq 1 ] || usage; make_base "$1" ;;
    copy) [ $# -eq 2 ] || usage; copy "$@" ;;
    run) [ $# -gt 1 ] || usage; run "$@" ;;
    enter) enter "$@" ;;
    *) usage ;;
esac
