#!/usr/bin/env bash
# Every command the README shows after "$ " in its code blocks runs as
# written, from the project's folder, and prints the lines shown under it
# (up to the block's end or the next "$ "), exactly; a command shown
# without output must succeed. Usage: tests/scripts/readme_commands_test.sh PROJECT_ROOT BUILD_DIR
set -uo pipefail
root=$1
build=$2
cd "$root" || exit 2
failures=0
checked=0
# The README's ./build/... is this build's folder, wherever it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build" "$work/build"

check() {  # COMMAND EXPECTED
  local command=${1//.\/build\//$work/build/} actual status=0
  actual=$(cd "$root" && env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 bash -c "$command" 2>&1) || status=$?
  checked=$((checked + 1))
  if [ -n "$2" ] && [ "$actual" != "$2" ]; then
    echo "not ok - $1"
    diff -u <(printf '%s\n' "$2") <(printf '%s\n' "$actual") | sed 's/^/    /'
    failures=$((failures + 1))
  elif [ -z "$2" ] && [ "$status" -ne 0 ]; then
    echo "not ok - $1 (status $status)"
    failures=$((failures + 1))
  else
    echo "ok - $1"
  fi
}

command="" expected="" in_command=0
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line == '    $ '* ]]; then
    [ "$in_command" -eq 1 ] && check "$command" "$expected"
    command=${line#    \$ } expected="" in_command=1
  elif [ "$in_command" -eq 1 ] && [[ $line == '    '* ]]; then
    expected+=${expected:+$'\n'}${line#    }
  elif [ "$in_command" -eq 1 ]; then
    check "$command" "$expected"
    in_command=0
  fi
done <README.md
[ "$in_command" -eq 1 ] && check "$command" "$expected"

[ "$checked" -gt 0 ] || { echo "the README shows no command"; exit 1; }
[ "$failures" -eq 0 ] || { echo "$failures of the README's $checked commands differ"; exit 1; }
