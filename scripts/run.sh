#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
#   run.sh       the desktop game
#   run.sh web   the browser's page, build/web/worm.html
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = web ]; then
  bash "$root/scripts/setup.sh" web
  # The web preset configures Emscripten's build into build/web; the page
  # alone is built, not the core's tests.
  (cd "$root" && cmake --preset web && cmake --build --preset web --target worm_page)
  page="$root/build/web/worm.html"
  echo "The page: $page"
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    if command -v xdg-open >/dev/null; then exec xdg-open "$page"; fi
    echo "Open it in a browser."
    exit 0
  fi
  shot=${WORM_SCREENSHOT:-/tmp/worm-page.png}
  echo "No display here (DISPLAY and WAYLAND_DISPLAY unset): a screenshot of the page after 4 s in headless Chromium instead."
  profile=$(mktemp -d)
  trap 'rm -rf "$profile"' EXIT
  rm -f "$shot"
  # Virtual time runs the page's 4 s at once: the first level flies in and
  # the worm sets off.
  if ! chromium --headless=new --no-sandbox --user-data-dir="$profile" --hide-scrollbars \
    --window-size=660,560 --virtual-time-budget=4000 --screenshot="$shot" \
    "file://$page" >"$profile/chromium.log" 2>&1 || [ ! -s "$shot" ]; then
    echo "run.sh: headless Chromium took no screenshot of $page; its output:" >&2
    cat "$profile/chromium.log" >&2
    exit 1
  fi
  echo "Screenshot: $shot"
  exit 0
fi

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
