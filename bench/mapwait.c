/* Starts a program and waits for its first top-level window to be mapped,
 * watching the X server's MapNotify events on the root window rather than
 * polling. Prints "<ms from exec to map> <pid> <window id>".
 *   mapwait [--keep] program [args...]
 * Without --keep the program is terminated once its window is mapped; with it
 * the program is left running. Exits 1 if no window is mapped within 30 s. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char *argv[]) {
    int keep = argc > 1 && strcmp(argv[1], "--keep") == 0;
    char **command = argv + 1 + keep;
    if (*command == NULL) {
        fprintf(stderr, "usage: mapwait [--keep] program [args...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mapwait: cannot open display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    int fd = ConnectionNumber(display);
    fcntl(fd, F_SETFD, FD_CLOEXEC);

    double start = now_ms();
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }

    const double deadline = start + 30000;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            /* A window of the root: a top level, as there is no window manager. */
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                double mapped = now_ms();
                printf("%.1f %d 0x%lx\n", mapped - start, (int)pid, event.xmap.window);
                fflush(stdout);
                if (!keep) {
                    kill(pid, SIGTERM);
                    waitpid(pid, NULL, 0);
                }
                XCloseDisplay(display);
                return 0;
            }
        }
        double left = deadline - now_ms();
        int status;
        if (left <= 0 || waitpid(pid, &status, WNOHANG) == pid) break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, left > 100 ? 100 : (int)left);
    }
    fprintf(stderr, "mapwait: no window mapped\n");
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    return 1;
}
