#!/usr/bin/env bash
# The filter's message catalogues: cli/po/<language>.po translate the messages that the sources
# mark with Tr("...") (a "%s" in one stands for a name the program puts in).
#
#   messages.sh update     brings every .po up to date with the sources: new messages come in
#                          untranslated, changed ones marked fuzzy. Translate them, remove the
#                          "fuzzy" marks, and the build compiles the catalogues.
#   messages.sh check      fails, naming it, while a message of the sources has no translation
#                          (new, or changed since it was translated) in some .po.
set -euo pipefail

readonly here=$(cd "$(dirname "$0")" && pwd)
readonly sources=$(cd "$here/../.." && pwd)

# The messages of the sources, as a template.
template() {
    (cd "$sources" && xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=Translatable --add-location=file \
        --package-name=tesvar-convert -o - cli/*.cpp convert/*.cpp) |
        sed 's/charset=CHARSET/charset=UTF-8/'
}

case ${1:-} in
    update)
        for po in "$here"/*.po; do
            template | msgmerge --quiet --update --backup=none --no-wrap "$po" -
        done
        ;;
    check)
        status=0
        for po in "$here"/*.po; do
            template | msgcmp "$po" - || { echo "messages.sh: $po lacks translations" >&2; status=1; }
        done
        exit $status
        ;;
    *)
        awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
        exit 2
        ;;
esac
