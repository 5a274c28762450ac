#!/usr/bin/env bash
# Fails, naming file and line, on an include that goes up the floors below.
#   scripts/check-layers.sh [ROOT]      ROOT: the source tree (default: this project)
#
# A file may include its own folder and the folders of lower floors; two
# folders on one floor know nothing of each other. A folder's core (every file
# outside its forms/ and app/) includes no forms/ at all: the widget-free
# libraries build and test without a display.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The floors, lowest first; the folders of one line share a floor. The
# converter stands on common/ and platform/ alone.
floors=(
  "platform"
  "common"
  "processing download converter"
  "plots"
  "exports positioning"
  "mainwindow"
)

floor_table=""
folders=()
for level in "${!floors[@]}"; do
  for folder in ${floors[$level]}; do
    floor_table+="$folder=$level "
    folders+=("$folder")
  done
done

cd "$root"
present=()
for folder in "${folders[@]}"; do
  [[ -d $folder ]] && present+=("$folder")
done
((${#present[@]})) || { echo "check-layers: no source folder under $root" >&2; exit 2; }

find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  sort -z |
  xargs -0 awk -v table="$floor_table" '
    BEGIN {
      n = split(table, pairs, " ")
      for (i = 1; i <= n; ++i) {
        split(pairs[i], kv, "=")
        floor[kv[1]] = kv[2] + 0
      }
    }
    FNR == 1 {
      split(FILENAME, parts, "/")
      folder = parts[1]
      core = !(parts[2] == "forms" || parts[2] == "app")
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      target = $0
      sub(/^[^"]*"/, "", target)
      sub(/".*$/, "", target)
      split(target, tparts, "/")
      used = tparts[1]
      if (!(used in floor))
        next
      if (core && target ~ /(^|\/)forms\//) {
        printf "%s:%d: the core of %s/ includes a form: %s\n", FILENAME, FNR, folder, target
        bad = 1
      } else if (used != folder && floor[used] >= floor[folder]) {
        printf "%s:%d: %s/ includes %s, which is not on a lower floor\n", FILENAME, FNR, folder, target
        bad = 1
      }
    }
    END { exit bad }
  ' || { echo "check-layers: includes go up the floors (see above)" >&2; exit 1; }
