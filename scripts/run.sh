#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" run
# The release workflow preset configures and builds into build/release.
(cd "$root" && cmake --workflow --preset release)
game="$root/build/release/worm-arcade"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi

shot=${WORM_SCREENSHOT:-/tmp/worm-screenshot.png}
echo "No display here (DISPLAY and WAYLAND_DISPLAY unset): running the game for 4 s under Xvfb instead."
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  "$1" & pid=$!
  sleep 4
  import -window root "$2"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$game" "$shot"
echo "Screenshot: $shot"
