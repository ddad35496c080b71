#!/usr/bin/env bash
# Fails, naming a cycle, when the units of a source folder include each other in a circle. A unit
# is a header with its source file; an include names the unit of the header.
#   scripts/include-cycles.sh FOLDER ["UNIT UNIT"...]
#       FOLDER relative to the repository's root, e.g. platform. Each further argument is an
#       include that may close a cycle ("vcl/Forms vcl/Application": vcl/Forms may include
#       vcl/Application).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] && [ -d "$1" ] || {
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
    exit 2
}
folder=${1%/}
shift

# One "unit included-unit" line per include, and each unit beside itself so that it is known.
edges() {
    find "$folder" -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
        unit=${file#"$folder"/}
        unit=${unit%.*}
        echo "$unit $unit"
        sed -n "s|^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$folder/\(.*\)\.h\".*|\1|p" "$file" |
            while read -r included; do
                [ "$included" = "$unit" ] || echo "$unit $included"
            done
    done
}

edges | grep -vxF -f <(printf '%s\n' "$@") | tsort >/dev/null
