#!/usr/bin/env bash
# Configures and builds one of the presets in CMakePresets.json into
# build/<preset>: build.sh <preset> [cmake configure options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=$1
shift
cd "$root"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
