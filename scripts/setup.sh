#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing:
#   setup.sh run     building and playing (scripts/run.sh): Xvfb, ImageMagick
#                    and a font only where there is no display, Qt's Wayland
#                    platform only in a Wayland session
#   setup.sh [test]  that and everything the tests and benchmarks use (scripts/test.sh)
#   setup.sh arm64   the arm64 build's own: the cross compiler, qemu-user and
#                    the arm64 Qt and GoogleTest beside the host's (ctest --preset arm64);
#                    and what the package's cross build adds, crossbuild-essential-arm64
#                    and the arm64 pkgconf (dpkg-buildpackage -a arm64 -Pcross)
#   setup.sh web     the web build's own (cmake --workflow --preset web): CMake
#                    and Ninja, Debian's Emscripten, GoogleTest's sources to
#                    build with it, and headless Chromium with Python's
#                    WebSocket client for the page's tests
set -euo pipefail
task=${1:-test}

run=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libxcb1-dev)
headless=(xvfb xauth imagemagick fonts-dejavu-core)
test=(
  "${run[@]}" "${headless[@]}" qt6-wayland
  libgtest-dev libbenchmark-dev
  xdotool x11-utils libx11-dev libxtst-dev
  weston mutter openbox xfwm4 dbus-daemon wmctrl i3-wm fluxbox kwin-wayland kwin-style-breeze
  desktop-file-utils valgrind time stress-ng
  clang-format shellcheck g++-mingw-w64-x86-64-posix wine64 googletest clang libclang-rt-dev
  libfuzzer-14-dev dpkg-dev debhelper lintian appstream man-db devscripts autopkgtest
  piuparts debootstrap reuse licensecheck qemu-user g++-aarch64-linux-gnu
)
arm64=(g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libgtest-dev:arm64
  crossbuild-essential-arm64 pkgconf:arm64)
# Emscripten brings its Node, its JS parser (node-acorn), Clang, LLVM and
# binaryen; the page's tests drive Chromium through /usr/bin/python3.
web=(cmake ninja-build emscripten googletest chromium python3-websocket)

# What the packages recommend is not what building and playing need: the run
# task leaves it out (190 packages instead of 294 on a minimal system), and so
# does the web task (Chromium's sandbox, printer and power helpers, numpy).
options=()
case $task in
  run)
    options=(--no-install-recommends)
    packages=("${run[@]}")
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      packages+=("${headless[@]}")
    fi
    if [ -n "${WAYLAND_DISPLAY:-}" ] || [ "${XDG_SESSION_TYPE:-}" = wayland ]; then
      packages+=(qt6-wayland)
    fi
    ;;
  test) packages=("${test[@]}") ;;
  arm64) packages=("${arm64[@]}") ;;
  web)
    options=(--no-install-recommends)
    packages=("${web[@]}")
    ;;
  *)
    echo "usage: $0 [run|test|arm64|web]" >&2
    exit 2
    ;;
esac

as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
if [ "$task" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
fi

# One query for them all (it fails for a package dpkg has never heard of).
# Names come back as they were asked, with their :arch where one was given.
installed=" $(dpkg-query -W -f='${binary:Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* || "$installed" == *" $p:$(dpkg --print-architecture) "* ]] ||
    missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
fi
