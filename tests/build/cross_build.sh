# shellcheck shell=bash
# A cross build of the whole project by its configure preset, into a folder
# of its own, sourced by run_windows.sh and run_arm64.sh:
#   cross_build PRESET BUILD   configures and builds; fails saying which step broke
#   cross_ctest BUILD ARGS...  runs that build's tests (through the toolchain's
#                              emulator), none of the long runs; none at all fails
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=tests/support/check.sh
source "$root/tests/support/check.sh"

cross_build() {
    local preset=$1 build=$2 configured
    if ! configured=$(cmake -S "$root" --preset "$preset" -B "$build" 2>&1); then
        echo "$configured"
        fail "cannot configure the $preset build in $build"
    fi
    # What the configure found and left out, for the log.
    sed -n '/^-- The following/,$p' <<<"$configured"
    cmake --build "$build" || fail "the $preset build failed"
}

cross_ctest() {
    local build=$1
    shift
    ctest --test-dir "$build" --output-on-failure --no-tests=error -LE long "$@" ||
        fail "tests of $build failed"
}
