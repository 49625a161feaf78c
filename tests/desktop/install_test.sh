#!/usr/bin/env bash
# `cmake --install` lays out what a desktop needs: the program, with no
# RUNPATH, a launcher whose Exec and Icon name what was installed, the icon in
# both sizes, the AppStream metadata launching that launcher and naming the
# program, and the program's manual page.
#   install_test.sh <build dir>
set -euo pipefail
# shellcheck source=tests/support/check.sh
source "$(dirname "$0")/../support/check.sh"
build=${1:?usage: $0 <build dir>}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.example.worm
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "share/applications/$id.desktop is missing"
[ -f "$metainfo" ] || fail "share/metainfo/$id.metainfo.xml is missing"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

exec_name=$(sed -n 's/^Exec=//p' "$desktop" | cut -d' ' -f1)
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ "$exec_name" = worm-arcade ] || fail "Exec=$exec_name, expected worm-arcade"
# The freedesktop and AppStream guidelines: the icon is named after the application's ID.
[ "$icon_name" = "$id" ] || fail "Icon=$icon_name, expected the application's ID $id"
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name names no installed program"
[ -f "$prefix/share/man/man6/$exec_name.6" ] || fail "share/man/man6/$exec_name.6 is missing"
grep -q "<binary>$exec_name</binary>" "$metainfo" || fail "the metainfo does not name $exec_name"
# Qt's project setup gives every program a RUNPATH to libraries installed
# beside it; this one links only system libraries, and Debian wants none.
dynamic=$(readelf -d "$prefix/bin/$exec_name")
! grep -E 'RPATH|RUNPATH' <<<"$dynamic" || fail "bin/$exec_name carries the search path above"
svg=$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg
png=$prefix/share/icons/hicolor/48x48/apps/$icon_name.png
[ -f "$svg" ] || fail "Icon=$icon_name has no scalable icon"
[ -f "$png" ] || fail "Icon=$icon_name has no 48x48 icon"

grep -q '<svg' "$svg" || fail "$svg is no SVG"
# A PNG's header: the signature, then the IHDR chunk with width and height.
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 0 48 0 0 0 48" ] ||
  fail "$png is not 48 by 48 pixels"
echo "installed: bin/$exec_name, $id.desktop, $id.metainfo.xml, $exec_name.6, $icon_name.svg, $icon_name.png"
