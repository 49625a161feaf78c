#!/usr/bin/env bash
# Qt's options handed to Qt on X11 too, where the platform plugin (xcb) takes
# options of its own: the Qt options test on a private Xvfb.
#   qt_options_x11.sh <path to worm_qtoptions_tests>
set -euo pipefail
program=${1:?usage: $0 <path to worm_qtoptions_tests>}
# shellcheck source=tests/support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/worm-qtoptions.XXXXXX")
trap 'x_stop; rm -rf "$work"' EXIT
x_start "$work" || fail "no X server"
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$program"
