#!/usr/bin/env bash
# Preparing the settings store: the folder named by XDG_CONFIG_DIRS is made for
# the user, and neither a planted link nor another user's folder is taken over.
set -uo pipefail
script=$(dirname "$(readlink -f "$0")")/../../scripts/prepare-store.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
passes=0
check() {
    local what=$1
    shift
    if "$@"; then passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
owner_and_mode() { stat -c '%u %a' "$1"; }

mkdir "$scratch/first" "$scratch/second"
XDG_CONFIG_DIRS="$scratch/first:$scratch/second" "$script" >/dev/null
check "the first configuration folder gets the store folder" test -d "$scratch/first/Morvelt"
check "owned by the user, writable by nobody else" \
    test "$(owner_and_mode "$scratch/first/Morvelt")" = "$(id -u) 755"
check "the second folder is left alone" test ! -e "$scratch/second/Morvelt"

if [ "$(id -u)" -eq 0 ]; then
    # Another user's folder, directly or through a link planted in its place.
    mkdir -m 0700 "$scratch/theirs"
    chown 4242:4242 "$scratch/theirs"
    mkdir "$scratch/linked" "$scratch/existing"
    ln -s "$scratch/theirs" "$scratch/linked/Morvelt"
    mkdir -m 0700 "$scratch/existing/Morvelt"
    chown 4242:4242 "$scratch/existing/Morvelt"
    XDG_CONFIG_DIRS="$scratch/linked" "$script" >/dev/null
    XDG_CONFIG_DIRS="$scratch/existing" "$script" >/dev/null
    check "a planted link is not followed" test "$(owner_and_mode "$scratch/theirs")" = "4242 700"
    check "the link stays a link" test -L "$scratch/linked/Morvelt"
    check "an existing folder keeps its owner" \
        test "$(owner_and_mode "$scratch/existing/Morvelt")" = "4242 700"
else
    echo "(as root only: folders of another user)"
fi

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
