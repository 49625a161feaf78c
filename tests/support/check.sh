# shellcheck shell=bash
# The one fail and the one wait loop of the test scripts, sourced by each.
#
#   fail MESSAGE...                  prints "FAIL: MESSAGE" on stderr and exits 1
#   wait_for SECONDS COMMAND...      runs COMMAND until it succeeds; returns 1 when
#                                    time runs out
#   wait_until SECONDS WHAT COMMAND...  the same, but fails naming WHAT
#   root_or_sudo                     sets the array as_root to what runs a command as
#                                    root (nothing as root, sudo -n with passwordless
#                                    sudo); returns 1 when neither is at hand
#
# Every wait is on a condition with a generous limit, never on a duration: the
# machines running the tests are shared and slow.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

wait_for() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

wait_until() {
    local limit=$1 what=$2
    shift 2
    wait_for "$limit" "$@" || fail "timed out after ${limit}s waiting for $what"
}

# shellcheck disable=SC2034  # as_root is for the caller
root_or_sudo() {
    as_root=()
    [ "$(id -u)" -eq 0 ] && return 0
    command -v sudo >/dev/null && sudo -n true 2>/dev/null || return 1
    as_root=(sudo -n)
}
