#!/usr/bin/env bash
# Fails, naming each include that breaks them, unless the parts of platform/ keep to their
# layers: the framework stand-in (vcl) never includes a desktop service, the clipboard unit
# includes neither, the services use only the framework's public headers, core stays free of
# the Qt parts, and only desktop/x11 includes the X libraries.
#   scripts/platform-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s globstar nullglob

# Files ; what they must not include (an extended regular expression) ; why.
rules=(
    'platform/vcl/**/* ; platform/desktop/ ; the framework never includes a desktop service'
    'platform/clipboard/**/* ; platform/(vcl|desktop)/ ; the clipboard unit serves both'
    'platform/desktop/**/* ; platform/vcl/internal/ ; the services use the public framework'
    'platform/core/**/* ; platform/(vcl|desktop|clipboard)/ ; core is Qt-free'
    'platform/{core,vcl,clipboard}/**/* ; (xcb|X11)/ ; only desktop/x11 includes X'
    'platform/desktop/* ; (xcb|X11)/ ; only desktop/x11 includes X'
)

failed=0
for rule in "${rules[@]}"; do
    files=${rule%% ; *}
    rest=${rule#* ; }
    forbidden=${rest%% ; *}
    why=${rest#* ; }
    for file in $(eval "echo $files"); do
        [ -f "$file" ] || continue
        status=0
        found=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$forbidden" "$file") ||
            status=$?
        [ "$status" -le 1 ] || exit 2
        if [ -n "$found" ]; then
            printf '%s:%s: %s\n' "$file" "$found" "$why" >&2
            failed=1
        fi
    done
done
exit $failed
