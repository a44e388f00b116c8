#!/usr/bin/env bash
# Runs the suite of a build directory with ctest and shapes ctest's report to 80 columns:
# one line per test, the name shortened in the middle where it is too long, and on a
# terminal a single progress line for the tests that pass. What failing tests printed,
# and ctest's summary, come through as they are.
# Usage: tools/run-suite.sh BUILD_DIRECTORY [CTEST_OPTION...]
set -uo pipefail
build=$1
shift

width=80
progress=false
if [ -t 1 ]; then
  progress=true
  columns=$(stty size <&1 2>/dev/null | cut -d' ' -f2)
  [ -n "$columns" ] && [ "$columns" -gt 0 ] && [ "$columns" -lt "$width" ] && width=$columns
fi

# The text cut to `limit` characters by taking out its middle, where names of one suite
# differ least: the suite and the last words stay readable.
fit() {
  local text=$1 limit=$2
  if [ "${#text}" -le "$limit" ]; then
    printf '%s' "$text"
  elif [ "$limit" -le 3 ]; then
    printf '%s' "${text:0:limit}"
  else
    local head=$(((limit - 3) / 2))
    local tail=$((limit - 3 - head))
    printf '%s...%s' "${text:0:head}" "${text: -$tail}"
  fi
}

shown=false
end_progress() {
  if $shown; then
    printf '\r\033[K'
    shown=false
  fi
}

result='^( *[0-9]+/[0-9]+) +Test +#[0-9]+: (.*[^ ]) \.+ *(\**)(.*[^ ]) +([0-9.]+) sec$'
failed_entry=$'^\t *([0-9]+) - (.*) (\\([^)]*\\))$'

shape() {
  local line index name status seconds verdict room
  while IFS= read -r line; do
    if [[ $line =~ ^\ *Start\ +[0-9]+: ]]; then
      continue
    elif [[ $line =~ $result ]]; then
      index=${BASH_REMATCH[1]}
      name=${BASH_REMATCH[2]}
      status=${BASH_REMATCH[4]}
      seconds=${BASH_REMATCH[5]}
      if [ "$status" = Passed ] && $progress; then
        end_progress
        printf '%s %s' "$index" "$(fit "$name" $((width - ${#index} - 2)))"
        shown=true
        continue
      fi
      verdict=$status
      [ "$status" = Passed ] && verdict=ok
      verdict=$(printf '%s %6ss' "$verdict" "$seconds")
      room=$((width - ${#index} - ${#verdict} - 3))
      end_progress
      printf '%s %-*s %s\n' "$index" "$room" "$(fit "$name" "$room")" "$verdict"
    elif [[ $line =~ $failed_entry ]]; then
      index=${BASH_REMATCH[1]}
      name=${BASH_REMATCH[2]}
      status=${BASH_REMATCH[3]}
      room=$((width - ${#index} - ${#status} - 6))
      end_progress
      printf '  %s %s %s\n' "$index" "$(fit "$name" "$room")" "$status"
    else
      end_progress
      printf '%s\n' "$line"
    fi
  done
  end_progress
}

(cd "$build" && ctest --output-on-failure "$@") 2>&1 | shape
exit "${PIPESTATUS[0]}"
