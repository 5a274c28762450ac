#!/usr/bin/env bash
# The layer check against a throwaway tree: one include per case, the check's
# verdict against the expected one, and a failure names the file and line.
#   CheckLayersTest.sh CHECK_SCRIPT
set -uo pipefail

check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# expected | file holding the include | the included path
cases=(
  "pass|processing/Filter.cpp|common/TKytral.h"
  "pass|mainwindow/Main.cpp|platform/Help.h"
  "pass|download/Family.cpp|download/Port.h"
  "pass|download/forms/Dialog.cpp|download/Family.h"
  "pass|download/forms/Dialog.cpp|platform/forms/FormDialog.h"
  "pass|mainwindow/app/main.cpp|mainwindow/forms/Main.h"
  "pass|converter/Reader.cpp|common/TKytral.h"
  "pass|exports/Writer.cpp|plots/Model.h"
  "pass|plots/Model.cpp|QString/not-a-folder.h"
  "fail|download/Family.cpp|mainwindow/DataFileKinds.h"
  "fail|platform/forms/Chart.cpp|common/TKytral.h"
  "fail|processing/Filter.cpp|download/Port.h"
  "fail|exports/Writer.cpp|positioning/Gps.h"
  "fail|converter/Reader.cpp|processing/Filter.h"
  "fail|plots/Model.cpp|exports/Writer.h"
  "fail|processing/Filter.cpp|processing/forms/FilterFrm.h"
  "fail|processing/Filter.cpp|platform/forms/FormDialog.h"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r expected file included <<<"$entry"
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/$(dirname "$file")" "$tree/common"
  printf '#pragma once\n\n#include <vector>\n#include "%s"\n' "$included" >"$tree/$file"
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [[ $expected == pass && $status -ne 0 ]]; then
    echo "FAIL: $file including $included was refused: $output"
    failures=$((failures + 1))
  elif [[ $expected == fail && $status -eq 0 ]]; then
    echo "FAIL: $file including $included was let through"
    failures=$((failures + 1))
  elif [[ $expected == fail && $output != *"$file:4:"* ]]; then
    echo "FAIL: the refusal of $file including $included does not name $file:4: $output"
    failures=$((failures + 1))
  fi
done

echo "$((${#cases[@]} - failures)) of ${#cases[@]} cases as expected"
((failures == 0))
