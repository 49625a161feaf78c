# shellcheck shell=bash
# The one fail and the one wait loop of the test scripts, sourced by each.
#
#   fail MESSAGE...                  prints "FAIL: MESSAGE" on stderr and exits 1
#   wait_for SECONDS COMMAND...      runs COMMAND until it succeeds; returns 1 when
#                                    time runs out
#   wait_until SECONDS WHAT COMMAND...  the same, but fails naming WHAT
#   process_running PID              the process runs, and is no zombie waiting to be
#                                    reaped
#   ended_with PID CODE              waits up to 30 s for the process PID, a child of
#                                    this shell, to end by itself, and reaps it; returns
#                                    1 unless it ended with exit code CODE, saying how
#                                    it did in ENDED ("did not end within 30s", "ended
#                                    with exit code 3, expected 0"). Only the shell that
#                                    started the process can reap it: never call this
#                                    inside $( ).
#   timers_quiet PID                 the process's main thread waits for events with
#                                    no timer due within a second: a game that ticks
#                                    always has its next beat due sooner, so this is
#                                    the sign that it paused (where poll() exists)
#   root_or_sudo                     sets the array as_root to what runs a command as
#                                    root (nothing as root, sudo -n with passwordless
#                                    sudo); returns 1 when neither is at hand
#
# Every wait is on a condition with a generous limit: the machines running the
# tests are shared and slow. The only sleep that stands between two looks at a
# condition is wait_for's own; any other sleep is a duration that is itself
# what a test checks, and its comment says so.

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

process_running() {
    local state
    state=$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]
}

ENDED=
process_ended() { ! process_running "$1"; }
# shellcheck disable=SC2034  # ENDED is for the caller
ended_with() {
    local pid=$1 want=$2 code=0
    ENDED=
    if ! wait_for 30 process_ended "$pid"; then
        ENDED="did not end within 30s"
        return 1
    fi
    wait "$pid" || code=$?
    [ "$code" -eq "$want" ] && return 0
    ENDED="ended with exit code $code, expected $want"
    return 1
}

# The main thread's system call, from /proc: poll() with its timeout in
# milliseconds as its third argument, -1 for none. poll's number is this
# machine's (proc(5)); a machine with none (arm64 has only ppoll) fails.
SYS_POLL=
timers_quiet() {
    local call
    [ -n "$SYS_POLL" ] || SYS_POLL=$(echo SYS_poll | cpp -include sys/syscall.h -P - | tail -1)
    [[ $SYS_POLL =~ ^[0-9]+$ ]] || fail "this machine has no system call poll: $SYS_POLL"
    read -r -a call <"/proc/$1/syscall" 2>/dev/null || return 1
    [ "${call[0]:-}" = "$SYS_POLL" ] || return 1
    local timeout=$((call[3]))
    [ "$timeout" -lt 0 ] || [ "$timeout" -gt 1000 ]
}

# shellcheck disable=SC2034  # as_root is for the caller
root_or_sudo() {
    as_root=()
    [ "$(id -u)" -eq 0 ] && return 0
    command -v sudo >/dev/null && sudo -n true 2>/dev/null || return 1
    as_root=(sudo -n)
}
