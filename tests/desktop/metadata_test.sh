#!/usr/bin/env bash
# What the package is made of, checked in the build tree without installing:
# the program is worm-arcade (bsdgames has the command worm), and its
# command line works without a display and hands Qt its options; the
# program, the AppStream release, the manual page and debian/changelog name
# the one version that CMake's project() keeps; the AppStream metadata with
# the desktop entry it launches, and the manual page, pass the checks of
# Debian's tools.
#   metadata_test.sh <source dir> <build dir> <path to the program>
set -euo pipefail
# shellcheck source=tests/support/check.sh
source "$(dirname "$0")/../support/check.sh"
src=${1:?usage: $0 <source dir> <build dir> <path to the program>}
build=${2:?usage: $0 <source dir> <build dir> <path to the program>}
game=$(realpath "${3:?usage: $0 <source dir> <build dir> <path to the program>}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program as a player's shell would start it with no display at all, in
# a scratch folder, and without a core file should a run abort after all.
bare() {
  (cd "$work" && ulimit -c 0 && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$game" "$@" >"$work/out" 2>"$work/err")
}

code=0
bare --help || code=$?
[ "$code" -eq 0 ] || fail "--help without a display ended with $code: $(cat "$work/err")"
[ "$(head -n 1 "$work/out")" = "Usage: worm-arcade [options]" ] || fail "--help printed: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
options=$(grep -o -- '--[a-z][a-z-]*' "$work/out" | sort -u)

code=0
bare --frobnicate || code=$?
[ "$code" -eq 2 ] || fail "--frobnicate ended with $code, expected 2"
if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q -- "^worm-arcade: .*'--frobnicate'" "$work/err"; then
  fail "--frobnicate should print one line naming the program and it, printed: $(cat "$work/err")"
fi

code=0
bare || code=$?
[ "$code" -eq 1 ] || fail "the game without a display ended with $code, expected 1: $(cat "$work/err")"

# -platform reaches Qt: a platform that does not exist stops the program with
# Qt's own words, in one line, and exit code 1 (where Qt alone would abort).
code=0
bare -platform nosuchplatform || code=$?
if [ "$code" -ne 1 ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
  ! grep -q '^worm-arcade: .*platform plugin "nosuchplatform"' "$work/err"; then
  fail "-platform nosuchplatform: exit code $code, expected 1 with Qt's words on it: $(cat "$work/err")"
fi

code=0
bare --version || code=$?
[ "$code" -eq 0 ] || fail "--version ended with $code"
program=$(sed -n 's/^worm-arcade \([^ ]*\)$/\1/p' "$work/out")
[ -n "$program" ] || fail "--version printed: $(cat "$work/out")"

metainfo=$build/data/org.example.worm.metainfo.xml
manual=$build/data/worm-arcade.6
project=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
footer=$(sed -n 's/^\.TH .*"Worm \([^"]*\)".*/\1/p' "$manual")
package=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
for pair in "CMake project:$project" "newest AppStream release:$release" \
  "manual page footer:$footer" "debian/changelog (upstream part):${package%-*}"; do
  [ "${pair#*:}" = "$program" ] || fail "--version says $program, the ${pair%%:*} says ${pair#*:}"
done

# The installed layout: the metadata names the desktop entry it launches.
# Debian 12's appstreamcli (0.16) does not know AppStream 1.0's <developer>
# block yet, and 1.0 calls the <developer_name> beside it old: each says so
# as an info, and anything else it says is a fault.
cmake --install "$build" --prefix "$work/root/usr" >/dev/null
report=$(appstreamcli validate-tree --no-net --explain "$work/root" 2>&1) ||
  fail "appstreamcli validate-tree found problems: $report"
issues=$(grep -E '^ *[EWI]: ' <<<"$report" |
  grep -v -E '^ *I: [^ ]+: (unknown-tag developer|developer-name-tag-deprecated)$' || true)
[ -z "$issues" ] || fail "appstreamcli validate-tree says: $issues"

# As lintian reads a manual page: every groff warning is a fault.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page draws warnings: $warnings"
text=$(MANWIDTH=80 man -l "$manual" 2>/dev/null)
for option in $options; do
  grep -q -- "$option" <<<"$text" || fail "--help lists $option, the manual page does not"
done
# One list of exit codes in --help, the manual page and the README.
help_codes=$("$game" --help | sed -n '/^Exit status:/,$s/^  \([0-9]\)  .*/\1/p' | xargs)
man_codes=$(awk '/^\.SH "EXIT STATUS"/ {on = 1; next} /^\.SH/ {on = 0}
  on && prev == ".TP" && /^\.B [0-9]+$/ {print $2} {prev = $0}' "$manual" | xargs)
readme_codes=$(sed -n '/^## Exit status/,/^## [^E]/s/^| \([0-9]\) |.*/\1/p' "$src/README.md" | xargs)
[ "$help_codes" = "0 1 2 3" ] || fail "--help lists the exit codes \"$help_codes\", not 0 1 2 3"
[ "$man_codes" = "$help_codes" ] ||
  fail "the manual page lists the exit codes \"$man_codes\", --help \"$help_codes\""
[ "$readme_codes" = "$help_codes" ] ||
  fail "the README lists the exit codes \"$readme_codes\", --help \"$help_codes\""

# One licence, said four times: LICENSE, the REUSE copy in LICENSES/, and
# debian/copyright, with the holder that .reuse/dep5 names too.
words() { tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//'; }
body_after_copyright() { sed '1,/^Copyright/d' "$1" | words; }
licence=$(body_after_copyright "$src/LICENSE")
[ -n "$licence" ] || fail "LICENSE holds no licence text"
[ "$(body_after_copyright "$src/LICENSES/MIT.txt")" = "$licence" ] ||
  fail "LICENSES/MIT.txt and LICENSE differ"
# debian/copyright's stand-alone MIT paragraph, unfolded: " ." is an empty line.
packaged=$(awk '/^License: MIT$/ {on = 1; next} on && /^ / {print} on && !/^ / {on = 0}' \
  "$src/debian/copyright" | sed 's/^ \.$//' | words)
[ "$packaged" = "$licence" ] || fail "debian/copyright's MIT text and LICENSE differ"
holder=$(sed -n 's/^Copyright (c) //p' "$src/LICENSE")
for file in debian/copyright .reuse/dep5; do
  [ "$(sed -n 's/^Copyright: //p' "$src/$file")" = "$holder" ] ||
    fail "$file does not name the holder that LICENSE names: $holder"
done

echo "version $program everywhere; command line, metadata, manual page and licence in order"
