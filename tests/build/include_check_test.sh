#!/usr/bin/env bash
# The build's include check (cmake/LayerIncludes.cmake) against a table of
# include lines: each rule lets through what its layer may include and stops
# the rest, naming the file and the line.
#   include_check_test.sh <path to LayerIncludes.cmake>
set -euo pipefail
script=${1:?usage: $0 LayerIncludes.cmake}
work=$(mktemp -d "${TMPDIR:-/tmp}/worm-includes.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# rule | include line | pass or fail
cases=(
  'own-folder|#include "Module1.h"|pass'
  'own-folder|#include <cstdint>|pass'
  'own-folder|#include <string_view>|pass'
  'own-folder|  #  include <vector>|pass'
  'own-folder|#include "../game/Form1.h"|fail'
  'own-folder|#include "platform/Shape.h"|fail'
  'own-folder|#include <rules/Step.h>|fail'
  'own-folder|#include <game/Form1.h>|fail'
  'own-folder|#include <QWidget>|fail'
  'own-folder|#include <unistd.h>|fail'
  'own-folder|#   include <xcb/xcb.h>|fail'
  'own-folder|#include "keys/KeyCodes.h"|pass'
  'own-folder| # include "keys/Key_Names2.h"|pass'
  'own-folder|#include <keys/KeyCodes.h>|fail'
  'own-folder|#include "keys/../platform/Shape.h"|fail'
  'own-folder|#include "keys/more/KeyCodes.h"|fail'
  'own-folder|#include "monkeys/KeyCodes.h"|fail'
  'own-folder|#include "src/keys/KeyCodes.h"|fail'
  'own-folder|#include "keys/KeyCodes.hpp"|fail'
  'own-folder|#include "keys/KeyCodes_h"|fail'
  'own-folder|#include "platform/Shape.h"  // not "keys/KeyCodes.h"|fail'
  'core:game,rules,platform,keys|#include "game/Form1.h"|pass'
  'core:game,rules,platform,keys|#include "rules/Step.h"|pass'
  'core:game,rules,platform,keys|#include "keys/KeyCodes.h"|pass'
  'core:game,rules,platform,keys|#include <string_view>|pass'
  'core:game,rules,platform,keys|#include "cmdline/StandardOutput.h"|fail'
  'core:game,rules,platform,keys|#include "program/TerminationSignals.h"|fail'
  'core:game,rules,platform,keys|#include "qt/QtWindow.h"|fail'
  'core:game,rules,platform,keys|#include <QString>|fail'
  'core:game,rules,platform,keys|#include <unistd.h>|fail'
  'core:game,rules,platform,keys|#include "Form1.h"|fail'
  'core:game,rules,platform,keys|#include "rules/../qt/QtWindow.h"|fail'
  'core:game,rules,platform,keys|#include "rules/Step.h.in"|fail'
  'uses:qt,platform,keys|#include "keys/KeyCodes.h"|pass'
  'uses:qt,platform,keys|#include "qt/Painting.h"|pass'
  'uses:qt,platform,keys|#include "platform/Window.h"|pass'
  'uses:qt,platform,keys|#include <QWidget>|pass'
  'uses:qt,platform,keys|#include <xcb/xcb.h>|pass'
  'uses:qt,platform,keys|#include "moc_QtWindow.cpp"|pass'
  'uses:qt,platform,keys|#include "rules/Step.h"|fail'
  'uses:qt,platform,keys|#include <rules/Step.h>|fail'
  'uses:qt,platform,keys|# include < rules/Geometry.h>|fail'
  'uses:qt,platform,keys|#include "game/Form1.h"|fail'
  'uses:qt,platform,keys|#include "../game/Form1.h"|fail'
  'uses:qt,platform,keys|#include "qt/../game/Form1.h"|fail'
  'uses:cmdline,game|#include "game/GameOptions.h"|pass'
  'uses:cmdline,game|#include "qt/QtWindow.h"|fail'
  'uses:cmdline,game|#include "program/Exports.h"|fail'
)

n=0
for case in "${cases[@]}"; do
  IFS='|' read -r rule line want <<<"$case"
  n=$((n + 1))
  file=$work/File$n.h
  # The include between two harmless lines, as in a real header.
  printf '#pragma once\n%s\n#include <cstdint>\n' "$line" >"$file"
  stamp=$work/stamp$n
  got=pass
  out=$(cmake -DRULE="$rule" -DSTAMP="$stamp" -P "$script" "$file" 2>&1) || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAIL: $rule, '$line': expected $want, got $got: $out"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && ! grep -qF "$file" <<<"$out"; then
    echo "FAIL: $rule, '$line': the message does not name the file: $out"
    failures=$((failures + 1))
  elif [ "$want" = pass ] && [ ! -f "$stamp" ]; then
    echo "FAIL: $rule, '$line': passed without touching its stamp"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && [ -f "$stamp" ]; then
    echo "FAIL: $rule, '$line': failed but touched its stamp, so the build would not run it again"
    failures=$((failures + 1))
  fi
done

# Several files at once: every wrong one is named, the right one is not; an
# allowed key codes line does not let a wrong line after it through.
printf '#include "keys/KeyCodes.h"\n#include "Cell.h"\n' >"$work/Good.h"
printf '#include <QString>\n' >"$work/Bad1.h"
printf '#include "keys/KeyCodes.h"\n#include "../qt/QtWindow.h"\n' >"$work/Bad2.h"
out=$(cmake -DRULE=own-folder -P "$script" "$work/Good.h" "$work/Bad1.h" "$work/Bad2.h" 2>&1) &&
  {
    echo "FAIL: three files, two wrong, passed"
    failures=$((failures + 1))
  }
for bad in Bad1 Bad2; do
  grep -q "$bad.h" <<<"$out" || {
    echo "FAIL: $bad.h is not named among several files: $out"
    failures=$((failures + 1))
  }
done
grep -q "Good.h" <<<"$out" && {
  echo "FAIL: the right file is named among the wrong ones: $out"
  failures=$((failures + 1))
}

echo "$n include lines and one set of three files checked, $failures failures"
[ "$failures" -eq 0 ]
