#!/bin/sh
# Converts the prepared practice texts from the UTF-8 they are kept in to the CP852 files
# the text practice reads. A character CP852 lacks stops the conversion, naming the file.
# Usage: tools/convert-texts.sh ICONV OUTPUT_DIRECTORY SOURCE...
set -eu
iconv=$1
out=$2
shift 2
mkdir -p "$out"
for source; do
  shipped="$out/${source##*/}"
  if ! "$iconv" -f UTF-8 -t CP852 -o "$shipped" "$source"; then
    # A partial file would pass for converted at the next build.
    rm -f "$shipped"
    echo "$source: cannot be converted to CP852" >&2
    exit 1
  fi
done
