#!/usr/bin/env bash
# The layering check on scratch trees: a clean tree passes; a later folder's include, a forward
# declaration of a later folder's class and an include from outside the engine each fail, named,
# and so do an include and a declaration against the order from a subfolder.
set -euo pipefail
check="$(dirname "$0")/../../scripts/check-layering"
tree=$(mktemp -d); trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/core/deep" "$tree/src/net" "$tree/src/career/deep"
printf 'class Early {};\n' > "$tree/src/core/Early.h"
printf 'class Late final : public Early {\n};\nclass Inner;\n' > "$tree/src/career/Late.h"
printf '#include "core/Early.h"\n#include "generated/TextKey.h"\nclass Early;\n' > "$tree/src/career/Late.cpp"
printf '#include "core/Early.h"\nclass Late;\n' > "$tree/src/career/Uses.h"
printf 'class Deeper {\n};\n' > "$tree/src/career/deep/Deeper.h"
printf '#include "core/deep/Below.h"\n#include "career/deep/Deeper.h"\nclass Late;\n' > "$tree/src/career/deep/Deeper.cpp"
printf '#include "core/Early.h"\n' > "$tree/src/core/deep/Below.h"
bash "$check" "$tree/src" > /dev/null || { echo "a clean tree failed the check"; exit 1; }

printf '#include "core/Early.h"\n#include "career/Late.h"\n' > "$tree/src/core/Bad.cpp"
printf '#pragma once\nclass Late;\n' > "$tree/src/core/Fwd.h"
printf '#include "tools/Tool.h"\n' > "$tree/src/net/Odd.cpp"
printf '#include "career/deep/Deeper.h"\nclass Deeper;\n' > "$tree/src/core/deep/Sunk.cpp"
if bash "$check" "$tree/src" 2> "$tree/report"; then
  echo "the check passed a tree with five violations"; exit 1
fi
expected=("src/core/Bad.cpp:2: #include \"career/Late.h\" (career comes after core)"
          "src/core/Fwd.h:2: class Late; (defined in career, after core)"
          "src/net/Odd.cpp:1: #include \"tools/Tool.h\" (a folder outside the engine's)"
          "src/core/deep/Sunk.cpp:1: #include \"career/deep/Deeper.h\" (career comes after core)"
          "src/core/deep/Sunk.cpp:2: class Deeper; (defined in career, after core)")
for line in "${expected[@]}"; do
  grep -qF "$line" "$tree/report" || { echo "missing from the report: $line"; cat "$tree/report"; exit 1; }
done
[ "$(wc -l < "$tree/report")" -eq 5 ] || { echo "unexpected lines:"; cat "$tree/report"; exit 1; }
echo "The layering check passes a clean tree and names each of five violations, two in a subfolder."
