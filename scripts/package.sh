#!/usr/bin/env bash
# Builds the Debian package from the tree as it is now, after installing the
# build dependencies that are missing (as root or with sudo). The source is
# 3.0 (quilt): the upstream tarball, <source>_<upstream>.orig.tar.xz, is the
# tree without debian/, made here with git archive (build folders and other
# ignored files never reach it); the package builds in that tarball unpacked,
# with debian/ beside it, so what it builds is what the source package holds.
#   package.sh [OUTDIR [dpkg-buildpackage options...]]
# OUTDIR defaults to build/package, the options to -us -uc -b (binary only).
# OUTDIR receives the upstream tarball and everything dpkg-buildpackage makes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/package}
[ $# -gt 0 ] && shift
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(-us -uc -b)

work=$(mktemp -d "${TMPDIR:-/tmp}/worm-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
changelog=$root/debian/changelog
source=$(dpkg-parsechangelog -l "$changelog" -S Source)
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
# The changelog's date stamps the tarball's files, so the same tree gives the
# same tarball.
stamp=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
orig=$work/${source}_$upstream.orig.tar.xz
src=$work/$source-$upstream

if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked and new files as they are now, in an index of this script's own
  # (the checkout's index and branch stay as they are), without debian/; a
  # commit of that tree, dated by the changelog, is what git archive packs.
  # The copy starts from the checkout's index, so a tracked file that an
  # ignore pattern also matches (tests/build/ under build*/) stays in.
  index=$(git -C "$root" rev-parse --path-format=absolute --git-path index)
  mkdir "$work/git"
  [ ! -f "$index" ] || cp "$index" "$work/git/index"
  export GIT_INDEX_FILE=$work/git/index
  git -C "$root" add -A -- .
  git -C "$root" rm -r -q --cached --ignore-unmatch -- debian
  tree=$(git -C "$root" write-tree)
  commit=$(GIT_AUTHOR_NAME=package.sh GIT_AUTHOR_EMAIL=none GIT_AUTHOR_DATE="@$stamp +0000" \
    GIT_COMMITTER_NAME=package.sh GIT_COMMITTER_EMAIL=none GIT_COMMITTER_DATE="@$stamp +0000" \
    git -C "$root" commit-tree --no-gpg-sign -m "$source $upstream" "$tree")
  git -C "$root" archive --format=tar --prefix="$source-$upstream/" "$commit" | xz -T1 >"$orig"
  unset GIT_INDEX_FILE
  rm -rf "$work/git"
  tar -C "$work" -xf "$orig"
  # debian/ as it is now, tracked and new files.
  git -C "$root" ls-files -z --cached --others --exclude-standard -- debian |
    (cd "$root" && while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) |
    tar -C "$root" --null -T - -cf - | tar -C "$src" -xf -
else
  # Without git (a tarball of the tree): everything but the build folders.
  tar -C "$root" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./debian \
    --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
    --transform="s,^\\.,$source-$upstream," -cf - . | xz -T1 >"$orig"
  tar -C "$work" -xf "$orig"
  cp -a "$root/debian" "$src/"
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
