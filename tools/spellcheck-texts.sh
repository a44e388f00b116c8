#!/usr/bin/env bash
# Lists, for each prepared practice text, the words the Croatian hunspell dictionary does
# not know: a help while writing the texts, not a verdict (names, abbreviations, formulas
# and the home-row letter drills show up too). Not part of the test suite.
# Usage: tools/spellcheck-texts.sh [data/texts/taNNN.txt ...]
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v hunspell >/dev/null 2>&1 || [ ! -f /usr/share/hunspell/hr_HR.dic ]; then
  echo "The spelling check needs hunspell and its Croatian dictionary: apt-get install hunspell hunspell-hr" >&2
  exit 1
fi

[ $# -gt 0 ] || set -- data/texts/ta*.txt
for text in "$@"; do
  unknown=$(hunspell -d hr_HR -l <"$text" | sort -u | tr '\n' ' ')
  [ -z "$unknown" ] || echo "$(basename "$text"): $unknown"
done
