// Loaded into the game (LD_PRELOAD) by tests/e2e/test_nopipe.sh: pipe() fails
// as it does in a process whose descriptor table is full, which a player with
// a low `ulimit -n` can meet.
#include <errno.h>

int pipe(int fds[2]);

int pipe(int fds[2]) {
    (void)fds;
    errno = EMFILE;
    return -1;
}
