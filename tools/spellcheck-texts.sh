#!/usr/bin/env bash
# Lists, for each prepared practice text, the words the Croatian hunspell dictionary does
# not know: a help while writing the texts, not a verdict (names, abbreviations, formulas
# and the home-row letter drills show up too). Not part of the test suite.
# Usage: tools/spellcheck-texts.sh [data/texts/taNNN.txt ...]
set -euo pipefail
cd "$(dirname "$0")/.."

# hunspell and its Croatian dictionary
tools/ensure-deps.sh texts

[ $# -gt 0 ] || set -- data/texts/ta*.txt
for text in "$@"; do
  unknown=$(hunspell -d hr_HR -l <"$text" | sort -u | tr '\n' ' ')
  [ -z "$unknown" ] || echo "$(basename "$text"): $unknown"
done
