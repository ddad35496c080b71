#!/bin/bash
# Builds the letter model of the repair from text that Debian ships: the Russian translation of
# the developers' reference (developers-reference-ru), every other file of the Russian fortunes
# (fortunes-ru; the rest is kept for checking the repair) and the Ukrainian help of a file
# manager (doublecmd-help-uk, its markup removed). Run from the source root with a configured
# build folder; writes convert/LetterModelTable.inc.
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target make_letter_model
mapfile -t fortunes < <(find /usr/share/games/fortunes/ru -type f ! -name '*.dat' | sort | awk 'NR % 2 == 0')
ukrainian=$(mktemp)
trap 'rm -f "$ukrainian"' EXIT
sed -e 's/<[^>]*>/ /g' /usr/share/doublecmd/doc/uk/*.html > "$ukrainian"
"$build/convert/make_letter_model" /usr/share/developers-reference/ru/_sources/*.txt \
    "${fortunes[@]}" "$ukrainian" > convert/LetterModelTable.inc
