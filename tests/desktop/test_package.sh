#!/usr/bin/env bash
# The Debian package from end to end on this machine: it builds from a clean
# copy of the tree, lintian passes it at every level, the source package it
# ships passes reuse lint, apt installs it beside bsdgames (whose worm is
# another game), the files land in the standard places, the package's own
# tests (debian/tests: versions, validators, the program playing) pass
# against it, and apt-get remove leaves none of them behind. (piuparts, in a
# clean chroot, is test_piuparts.sh's, outside the test command.)
# It installs and removes the package for real, so it runs only as root or
# with passwordless sudo, and it never touches a worm-arcade package installed
# before (nor a bsdgames: one that it installs itself it removes again).
#   test_package.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
id=org.example.worm
# The package is named after its command, worm-arcade: bsdgames has the worm.
package=worm-arcade

# shellcheck source=tests/support/check.sh
source "$here/../support/check.sh"
log() { echo "--- $*"; }

root_or_sudo || {
  echo "Skipping the package test: installing a package needs root or passwordless sudo."
  exit 0
}
status() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || echo not-installed; }
[ "$(status "$package")" = not-installed ] ||
  fail "$package is installed here; the test installs it and removes it again, so remove it first"

work=$(mktemp -d "${TMPDIR:-/tmp}/worm-package-test.XXXXXX")
# apt reads the package as its own unprivileged user.
chmod 755 "$work"
installed=
beside=()
cleanup() {
  local rc=$?
  if [ -n "$installed" ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null || true
  fi
  if [ "${#beside[@]}" -gt 0 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${beside[@]}" >/dev/null ||
      true
  fi
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT
apt_get() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"; }

# The build folders are the tree's own to fill (the test command configures
# beside this test), so they are left out.
tree_state() { git -C "$root" status --porcelain --ignored -- . ':!build' 2>/dev/null || true; }
tree_before=$(tree_state)

log "building the package"
started=$SECONDS
# The full build, source as well, so lintian reads debian/ too. nocheck as
# Debian's builders spell it: the test suite has run already, in the build tree.
DEB_BUILD_OPTIONS=nocheck bash "$root/scripts/package.sh" "$work/out" -us -uc --build=full \
  >"$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log" >&2
  fail "the package did not build (log above)"
}
log "built in $((SECONDS - started)) s: $(cd "$work/out" && echo *)"
[ "$(tree_state)" = "$tree_before" ] || fail "the package build left files in the tree: $(tree_state)"

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$work/out/${package}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb")"

dsc=$work/out/${package}_${version}.dsc
grep -q -x 'Testsuite: autopkgtest' "$dsc" ||
  fail "the source package does not name its tests (Testsuite: autopkgtest)"
# Not Debian's own software: an upstream tarball, the tree without debian/,
# which the package script made, and the packaging beside it.
grep -q -x 'Format: 3.0 (quilt)' "$dsc" || fail "the source package is $(sed -n 's/^Format: //p' "$dsc")"
orig=${package}_${version%-*}.orig.tar.xz
[ -f "$work/out/$orig" ] || fail "the package script made no $orig"
grep -q " $orig\$" "$dsc" || fail "the source package does not name its upstream tarball $orig"
inside=$(tar -tJf "$work/out/$orig")
! grep -q '^[^/]*/debian/' <<<"$inside" || fail "the upstream tarball $orig holds debian/"
grep -q -x '[^/]*/CMakeLists.txt' <<<"$inside" || fail "the upstream tarball $orig holds no CMakeLists.txt"
# Every tracked file outside debian/ that the tree has, those that an ignore
# pattern also matches among them (tests/build/ under build*/): the build's
# own tests need them.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  missing=$(LC_ALL=C comm -23 \
    <(git -C "$root" ls-files -- . ':!debian' | (cd "$root" && while IFS= read -r f; do [ ! -e "$f" ] || echo "$f"; done) | LC_ALL=C sort) \
    <(sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p' <<<"$inside" | LC_ALL=C sort))
  [ -z "$missing" ] || fail "the upstream tarball $orig misses tracked files: $(head -n 5 <<<"$missing" | tr '\n' ' ')"
fi

log "lintian"
# Every tag a sponsor would read counts, down to the pedantic and
# experimental ones. The overrides, each with its reason beside it, hide only
# long lines in data files (debian/source/lintian-overrides) and what follows
# from having no home on the web and no ITP bug yet: no homepage, no release
# for the watch file to verify, no upstream metadata (the same file), no bug
# closed by the first upload (debian/worm-arcade.lintian-overrides).
# Its tags go to standard output; standard error has its notes (on running
# as root, say).
lintian -EviIL +pedantic --fail-on error,warning,info,pedantic,experimental \
  "$work/out/${package}_${version}_$(dpkg --print-architecture).changes" >"$work/lintian.log" 2>"$work/lintian.err" || {
  cat "$work/lintian.log" "$work/lintian.err" >&2
  fail "lintian failed (above)"
}
[ ! -s "$work/lintian.log" ] || fail "lintian tagged the package: $(cat "$work/lintian.log")"

log "reuse lint"
# The source package as it ships: every file with its copyright and licence.
dpkg-source -x "$dsc" "$work/source" >"$work/source.log" 2>&1 || {
  cat "$work/source.log" >&2
  fail "dpkg-source could not unpack the source package (above)"
}
(cd "$work/source" && reuse lint >"$work/reuse.log" 2>&1) || {
  cat "$work/reuse.log" >&2
  fail "reuse lint failed (above)"
}

log "installing with apt, beside bsdgames"
# bsdgames has a worm of its own, /usr/games/worm: the two must install side
# by side. One that is not here yet comes in with the package and goes again
# at the end, with what it alone brought.
if [ "$(status bsdgames)" = not-installed ]; then
  mapfile -t beside < <(apt-get -s -qq install bsdgames | sed -n 's/^Inst \([^ ]*\) .*/\1/p')
fi
# --no-remove: should the package ever conflict with something installed, stop
# instead of removing it.
(cd "$work/out" && apt_get install --no-remove "./$(basename "$deb")" bsdgames >/dev/null) || fail "apt-get install failed"
installed=yes
[ "$(status "$package")" = installed ] || fail "$package is $(status "$package") after apt-get install"
[ "$(status bsdgames)" = installed ] || fail "bsdgames is $(status bsdgames) beside $package"
[ "$(dpkg-query -S /usr/games/worm)" = "bsdgames: /usr/games/worm" ] ||
  fail "/usr/games/worm is not bsdgames' any more: $(dpkg-query -S /usr/games/worm)"
mapfile -t owned < <(dpkg -L "$package")

for file in /usr/games/worm-arcade "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
  /usr/share/icons/hicolor/scalable/apps/org.example.worm.svg /usr/share/icons/hicolor/48x48/apps/org.example.worm.png \
  /usr/share/man/man6/worm-arcade.6.gz "/usr/share/doc/$package/copyright"; do
  printf '%s\n' "${owned[@]}" | grep -q -x -F "$file" || fail "the package does not hold $file"
done

installed_version=$(dpkg-query -W -f='${Version}' "$package")
[ "$installed_version" = "$version" ] || fail "installed $installed_version, built $version"

# The checks of the installed package live in debian/tests, where
# autopkgtest runs them too; here each runs as autopkgtest would, from the
# tree's top, failing on any line on standard error.
log "the package's own tests (debian/tests)"
mapfile -t tests < <(sed -n 's/^Tests: *//p' "$root/debian/tests/control" | grep -o '[^ ,]\+')
[ "${#tests[@]}" -gt 0 ] || fail "debian/tests/control names no test"
for name in "${tests[@]}"; do
  code=0
  (cd "$root" && bash "debian/tests/$name") 2>"$work/test.err" || code=$?
  [ "$code" -eq 0 ] || fail "debian/tests/$name failed with exit code $code: $(cat "$work/test.err")"
  [ ! -s "$work/test.err" ] || fail "debian/tests/$name wrote to standard error: $(cat "$work/test.err")"
done

log "manual page"
# bsdgames' worm(6) is there too: each page under its own command.
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  # A trimmed image: dpkg was told to drop manual pages, so read the package's.
  log "dpkg leaves manual pages out on this machine: reading the page from the package"
  dpkg-deb -x "$deb" "$work/deb"
  page=$(MANWIDTH=80 man -l "$work/deb/usr/share/man/man6/worm-arcade.6.gz")
else
  [ "$(man -w 6 worm-arcade)" = /usr/share/man/man6/worm-arcade.6.gz ] ||
    fail "man -w 6 worm-arcade finds $(man -w 6 worm-arcade)"
  page=$(MANWIDTH=80 man 6 worm-arcade)
fi
grep -q '^ *worm-arcade - steer a growing worm' <<<"$page" || fail "man 6 worm-arcade shows: ${page:0:300}"
grep -q -- '--version' <<<"$page" || fail "man 6 worm-arcade does not list --version"

log "removing with apt"
apt_get remove "$package" >/dev/null || fail "apt-get remove failed"
installed=
[ "$(status "$package")" = not-installed ] || fail "$package is $(status "$package") after apt-get remove"
for path in "${owned[@]}"; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A folder stays while another package owns it or holds files in it.
    if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
      fail "apt-get remove left the empty folder $path"
    fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "apt-get remove left $path"
  fi
done
[ "$(status bsdgames)" = installed ] || fail "removing $package took bsdgames with it"
log "the package built, installed beside bsdgames, played and left nothing behind (${#owned[@]} paths checked)"
