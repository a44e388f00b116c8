#!/usr/bin/env bash
# Shows, for each prepared practice text, what the text practice will ask for: how many
# characters it keeps, how many complete lines of 59 it practises, and how many characters
# come after the last practised line and are never typed, with those characters themselves.
# A help while writing the texts; the suite holds every shipped text to the loader itself.
# Exits with 1 when a text loses characters or its last practised character is a blank.
# Usage: tools/text-lines.sh [data/texts/taNNN.txt ...]
set -euo pipefail
cd "$(dirname "$0")/.."

line_length=59
# What a line takes, in CP852: the blank, the signs (^ ` ~ are none), digits, letters,
# and ć č ž đ š Ć Ž Č Đ Š §. Everything else (line ends, tabs) is dropped.
members=' !-/0-9:-@A-Z[\\]_a-z{|}\206\237\247\320\347\217\246\254\321\346\365'

[ $# -gt 0 ] || set -- data/texts/ta*.txt
status=0
total_lost=0
for text in "$@"; do
  codes=$(mktemp)
  iconv -f UTF-8 -t CP852 "$text" >"$codes"
  kept=$(LC_ALL=C tr -dc "$members" <"$codes" | wc -c)
  # The bytes after the last character a line takes: a complete last line is practised
  # only when at least one of them follows it.
  trailing=$(LC_ALL=C tr -c "$members" '\001' <"$codes" | LC_ALL=C tr -c '\001' M |
    LC_ALL=C sed -z 's/.*M//' | wc -c)
  lines=$((kept / line_length))
  if [ $((kept % line_length)) -eq 0 ] && [ "$trailing" -eq 0 ] && [ "$lines" -gt 0 ]; then
    lines=$((lines - 1))
  fi
  lost=$((kept - lines * line_length))
  practised=$(mktemp)
  LC_ALL=C tr -dc "$members" <"$codes" >"$practised"
  practised_end=$(head -c $((lines * line_length)) "$practised" | tail -c 1 | iconv -f CP852 -t UTF-8)
  lost_text=$(tail -c "$lost" "$practised" | iconv -f CP852 -t UTF-8)
  rm -f "$codes" "$practised"

  verdict=ok
  if [ "$lost" -gt 0 ]; then
    verdict="loses \"$lost_text\""
    status=1
  elif [ "$practised_end" = ' ' ]; then
    verdict="the last practised character is a blank"
    status=1
  fi
  total_lost=$((total_lost + lost))
  printf '%s  practised %5d  lines %3d  lost %2d  %s\n' \
    "$(basename "$text")" "$kept" "$lines" "$lost" "$verdict"
done
echo "lost in all: $total_lost"
exit "$status"
