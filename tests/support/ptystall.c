/* Runs a program with its standard output on a terminal whose output is
 * suspended, as Ctrl+S (XOFF) suspends it: the program's writes there block
 * once they start. Used by tests/e2e/test_stalled_reader.sh.
 *
 *   worm_ptystall OUT PIDFILE PROGRAM [ARGS...]
 *
 * Writes the program's pid to PIDFILE. On SIGUSR1 the terminal's output goes
 * on (Ctrl+Q) and what the program writes is copied to OUT until it ends.
 * SIGTERM ends the program. Exits as the program did (128 + N for signal N). */
#define _DEFAULT_SOURCE /* cfmakeraw */
#define _XOPEN_SOURCE 700
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

static int status_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s OUT PIDFILE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        perror("worm_ptystall: a terminal");
        return 2;
    }
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    struct termios raw;
    if (terminal < 0 || tcgetattr(terminal, &raw) != 0) {
        perror("worm_ptystall: the terminal's side");
        return 2;
    }
    /* Bytes pass as written, and none goes out until SIGUSR1. */
    cfmakeraw(&raw);
    if (tcsetattr(terminal, TCSANOW, &raw) != 0 || tcflow(terminal, TCOOFF) != 0) {
        perror("worm_ptystall: suspending the terminal's output");
        return 2;
    }

    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGUSR1);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGCHLD);
    sigprocmask(SIG_BLOCK, &wanted, NULL);

    const pid_t child = fork();
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &wanted, NULL);
        dup2(terminal, 1);
        close(terminal);
        close(master);
        execvp(argv[3], argv + 3);
        perror("worm_ptystall: exec");
        _exit(127);
    }
    FILE *pid = fopen(argv[2], "w");
    if (child < 0 || pid == NULL || fprintf(pid, "%d\n", (int)child) < 0 || fclose(pid) != 0) {
        perror("worm_ptystall: starting the program");
        return 2;
    }

    for (;;) {
        int signal = 0;
        sigwait(&wanted, &signal);
        int status = 0;
        if (signal == SIGTERM) kill(child, SIGTERM);
        if (signal == SIGCHLD || signal == SIGTERM) {
            if (waitpid(child, &status, signal == SIGTERM ? 0 : WNOHANG) == child)
                return status_of(status);
            continue;
        }
        /* SIGUSR1: output goes on; the copy ends when the program's side closes. */
        tcflow(terminal, TCOON);
        close(terminal);
        const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char buffer[4096];
        ssize_t n;
        while ((n = read(master, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0 && write(out, buffer, (size_t)n) != n) return 2;
        close(out);
        waitpid(child, &status, 0);
        return status_of(status);
    }
}
