#!/usr/bin/env bash
# Checks the translators' catalogues against the code: every message the code marks (tr,
# trLater, trPlural, counted, and tr and trLater in the page's scripts) has its translation in po/hr.po, no entry there is one the
# code no longer asks for, and the file is well-formed for gettext's own tools. Run by the
# suite; prints what is missing or stale.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find src -name '*.cpp' -o -name '*.h' | sort >"$work/sources"
xgettext --from-code=UTF-8 --language=C++ --no-location \
  --keyword=tr --keyword=trLater --keyword=trPlural:1,2 --keyword=counted:2,3 \
  --files-from="$work/sources" --output="$work/code.pot"
# The page's own texts, tr() in its scripts.
xgettext --from-code=UTF-8 --language=JavaScript --no-location --keyword=tr --keyword=trLater \
  --output="$work/page.pot" web/*.js
msgcat --use-first "$work/code.pot" "$work/page.pot" --output-file="$work/tasto.pot"
msgfmt --check --output-file=/dev/null po/hr.po
status=0
msgcmp po/hr.po "$work/tasto.pot" || { echo "catalogue: po/hr.po lacks the translations above" >&2; status=1; }
msgcmp --use-untranslated "$work/tasto.pot" po/hr.po ||
  { echo "catalogue: po/hr.po holds messages the code no longer has" >&2; status=1; }
[ $status -eq 0 ] && echo "catalogue: every message of the code is translated in po/hr.po"
exit $status
