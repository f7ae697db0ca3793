#!/usr/bin/env bash
# The format check on scratch files laid out by the project's .clang-format: a formatted file
# passes; a badly laid-out one fails and is named, and the formatted one beside it is not.
set -euo pipefail
root="$(dirname "$0")/../.."
check="$root/scripts/check-format"
tree=$(mktemp -d); trap 'rm -rf "$tree"' EXIT
cp "$root/.clang-format" "$tree/"
printf 'int add(int a, int b) { return a + b; }\n' > "$tree/Good.cpp"
printf 'int  add( int a,int b ){return a+b;}\n' > "$tree/Bad.h"
bash "$check" "$tree/Good.cpp" > /dev/null || { echo "a formatted file failed the check"; exit 1; }
if bash "$check" "$tree/Good.cpp" "$tree/Bad.h" > "$tree/report"; then
  echo "the check passed a badly laid-out file"; exit 1
fi
grep -qF "Not formatted: $tree/Bad.h" "$tree/report" || { echo "Bad.h not named:"; cat "$tree/report"; exit 1; }
if grep -qF "Good.cpp" "$tree/report"; then echo "Good.cpp named:"; cat "$tree/report"; exit 1; fi
echo "The format check passes a formatted file and names a badly laid-out one."
