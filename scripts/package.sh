#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree, so build folders and
# other local files never reach it, after installing the build dependencies
# that are missing (as root or with sudo).
#   package.sh [OUTDIR [dpkg-buildpackage options...]]
# OUTDIR defaults to build/package, the options to -us -uc -b (binary only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/package}
[ $# -gt 0 ] && shift
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(-us -uc -b)

work=$(mktemp -d "${TMPDIR:-/tmp}/worm-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/worm
mkdir "$src"

# Tracked and new files as they are now; .gitignore keeps build/ out. Without
# git (a tarball of the tree), everything but the build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    (cd "$root" && while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) |
    tar -C "$root" --null -T - -cf - | tar -C "$src" -xf -
else
  tar -C "$root" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$src" -xf -
fi

if ! (cd "$src" && dpkg-checkbuilddeps) >/dev/null 2>&1; then
  echo "Installing the build dependencies"
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  [ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get build-dep -y -qq "$src" >/dev/null
fi

(cd "$src" && dpkg-buildpackage "${options[@]}")
mkdir -p "$out"
find "$work" -maxdepth 1 -type f -exec mv -f -t "$out" {} +
echo "Built in $out:"
ls -1 "$out"
