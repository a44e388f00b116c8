#!/usr/bin/env bash
# Reads the #include lines under src/ and checks the floors: each folder includes only the
# folders its row names (and itself), no two folders include each other, and no OS header
# is included outside the backends. Run by the suite; prints every offending line.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it may include. Screens may use one another as long as no two do so
# both ways; the entry points alone wire a backend in: the terminal's (shell/main.cpp) and
# the browser's (web/main.cpp), each with the folders of its own row below; and the browser's
# journal module (web/journal_main.cpp) the journal.
declare -A allowed=(
  [dos]=""
  [i18n]=""
  [ansi]="dos i18n"
  [screen]="dos i18n"
  [platform]="ansi dos i18n"
  [web]="dos i18n"
  [journal]="dos i18n"
  [exercise]="screen dos i18n"
  [drill]="exercise screen dos i18n"
  [lessons]="drill exercise screen dos i18n"
  [text]="drill exercise screen dos i18n"
  [password]="exercise screen dos i18n"
  [guides]="exercise screen dos i18n"
  [shell]="drill lessons text password guides exercise screen dos i18n"
)
declare -A entry_allowed=(
  [src/shell/main.cpp]="platform ansi journal"
  [src/web/main.cpp]="shell password"
  [src/web/journal_main.cpp]="journal"
)
# The system's headers and the libraries only a backend may use: the browser's runtime and
# SQLite.
os_header='<(unistd|termios|fcntl|poll|signal|dlfcn|pthread|dirent|langinfo|pty|emscripten|sqlite3)\.h>|<(sys|alsa|emscripten)/'
os_allowed="platform web journal"

status=0
fail() {
  echo "layers: $*" >&2
  status=1
}

declare -A edges=()
while IFS=: read -r file _ include; do
  from=${file#src/}
  from=${from%%/*}
  target=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$include")
  [ "$target" = "$from" ] && continue
  edges["$from $target"]=1
  case " ${allowed[$from]-none} " in *" $target "*) continue ;; esac
  if [[ " ${entry_allowed[$file]-} " == *" $target "* ]]; then continue; fi
  [ -n "${allowed[$from]+set}" ] || { fail "$file: folder $from has no row in the table"; continue; }
  fail "$file includes $target/, which $from/ may not: $include"
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^#include "[^"/]+/' src)

for edge in "${!edges[@]}"; do
  read -r a b <<<"$edge"
  [ -n "${edges["$b $a"]+set}" ] && [[ "$a" < "$b" ]] && fail "$a/ and $b/ include each other"
done

while IFS=: read -r file _ include; do
  folder=${file#src/}
  folder=${folder%%/*}
  [[ " $os_allowed " == *" $folder "* ]] || fail "$file includes an OS header outside the backends: $include"
done < <(grep -rn --include='*.h' --include='*.cpp' -E "^#include $os_header" src || true)

[ $status -eq 0 ] && echo "layers: every include looks down"
exit $status
