#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev libxcb1-dev
  qt6-wayland weston mutter openbox xfwm4 dbus-daemon wmctrl i3-wm fluxbox
  fonts-dejavu-core desktop-file-utils valgrind time
  clang-format shellcheck g++-mingw-w64-x86-64-posix wine64 googletest clang libclang-rt-dev
  libfuzzer-14-dev dpkg-dev debhelper lintian appstream man-db devscripts autopkgtest
)

# One query for them all (it fails for a package dpkg has never heard of).
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # sudo drops the caller's environment, so the variable goes through env.
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  [ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
