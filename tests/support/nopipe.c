// Loaded into the game (LD_PRELOAD) by tests/e2e/test_nopipe.sh: pipe() fails
// as it does in a process whose descriptor table is full. A low `ulimit -n`
// no longer gets that far (the game raises a low soft limit, and will not
// start under a low hard one), but a table can still fill up, or the system's.
#include <errno.h>

int pipe(int fds[2]);

int pipe(int fds[2]) {
    (void)fds;
    errno = EMFILE;
    return -1;
}
