#!/usr/bin/env bash
# Checks the manual page: groff reads it without a warning, and it names every option that
# `tasto --help` and `tasto stats --help` list, so a new option cannot be left out of it.
# Usage: tools/check-manual.sh PROGRAM. Run by the suite.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
page=man/tasto.1

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
if [ -n "$warnings" ]; then
  echo "manual: groff warns about $page:" >&2
  echo "$warnings" >&2
  exit 1
fi

# The manual's text as a reader sees it, hyphens plain.
shown=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b | tr '‐−' '--')
status=0
for option in $({ LC_ALL=C "$program" --help; LC_ALL=C "$program" stats --help; } |
  grep -oE '(^|[ [|,])--?[a-zA-Z][a-zA-Z-]*' | sed -E 's/^[ [|,]//' | sort -u); do
  grep -qE -- "(^|[^a-zA-Z-])$option([^a-zA-Z-]|$)" <<<"$shown" ||
    { echo "manual: $page does not name $option" >&2; status=1; }
done
[ $status -eq 0 ] && echo "manual: $page reads without warnings and names every option"
exit $status
