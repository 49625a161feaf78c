#!/usr/bin/env bash
# piuparts on the Debian package: built from a clean copy of the tree, with
# the tests that its build runs, it installs, removes and purges cleanly in a minimal system of this machine's
# release, made with debootstrap from this machine's own Debian mirror into
# the build folder, once a run. Outside the test command for its time (label
# piuparts). debootstrap and piuparts need root or passwordless sudo: without
# either the test is skipped (exit code 77).
#   test_piuparts.sh <build dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:?usage: $0 <build dir>}")
# shellcheck source=tests/support/check.sh
source "$here/../support/check.sh"
log() { echo "--- $*"; }

root_or_sudo || {
  echo "Skipping piuparts: debootstrap and piuparts need root or passwordless sudo."
  exit 77
}

work=$(mktemp -d "${TMPDIR:-/tmp}/worm-piuparts.XXXXXX")
# The base system: in the build folder, which has room for it.
chroots=$(mktemp -d "$build/package-test.XXXXXX")
cleanup() {
  local rc=$?
  # piuparts and debootstrap mount inside their trees while they run; never
  # follow a mount that is left.
  "${as_root[@]}" rm -rf --one-file-system "$chroots"
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

log "building the package, with its tests"
started=$SECONDS
# As Debian's builders build it: the tests that need no display run inside
# the build (debian/rules), which the test command's package test leaves out
# (nocheck) since its plain build has run them already.
env -u DEB_BUILD_OPTIONS bash "$root/scripts/package.sh" "$work/out" -us -uc -b >"$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log" >&2
  fail "the package did not build (log above)"
}
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$work/out/worm-arcade_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb")"
grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$work/build.log" ||
  fail "the package build ran no tests: $(grep -m 1 'tests passed\|nocheck' "$work/build.log")"
log "built in $((SECONDS - started)) s, its tests passed"

# This machine's release, from its own Debian mirror.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(apt-cache policy |
  sed -n "s|^ *[0-9]* \\(https\\?://[^ ]*\\) $codename/main $(dpkg --print-architecture) Packages\$|\\1|p" |
  head -n 1)
[ -n "$mirror" ] || fail "no Debian mirror for $codename/main among apt's sources"

started=$SECONDS
"${as_root[@]}" debootstrap --variant=minbase "$codename" "$chroots/base" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || {
  tail -n 20 "$work/debootstrap.log" >&2
  fail "debootstrap failed (above)"
}
"${as_root[@]}" tar -C "$chroots/base" -czf "$chroots/base.tgz" .
log "base system ($codename, minbase) in $((SECONDS - started)) s"

started=$SECONDS
"${as_root[@]}" piuparts --tmpdir "$chroots" -b "$chroots/base.tgz" -d "$codename" -m "$mirror" \
  --no-upgrade-test "$deb" >"$work/piuparts.log" 2>&1 || {
  grep -E ' (FAIL|ERROR):' "$work/piuparts.log" | tail -n 40 >&2
  fail "piuparts failed (above)"
}
grep -q 'PASS: All tests.' "$work/piuparts.log" || fail "piuparts ended without its PASS line"
log "piuparts passed in $((SECONDS - started)) s: install, remove and purge in a clean $codename"
