#include "program/DescriptorLimit.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#endif

namespace worm {

#if defined(Q_OS_UNIX)

namespace {

// The most descriptors the game holds at once beside the standard three, as
// measured under strace with --edit and --levels: 10 on a bare X server and
// 14 with GTK's theme and accessibility on a session bus, through an export
// and the game-over box; 13 on Wayland as it starts. Twice that leaves room
// for what a desktop adds that was not measured (input methods, GL devices).
constexpr int Needed = 32;

// How many descriptors, up to Needed, can still be opened. Each is tried: a
// limit alone does not tell how many below it are taken already.
int FreeDescriptors() {
    int opened[Needed];
    int count = 0;
    for (int fd = 0; fd <= 2 && count == 0; ++fd)
        while (count < Needed && (opened[count] = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) >= 0) ++count;
    for (int i = 0; i < count; ++i) ::close(opened[i]);
    return count;
}

}  // namespace

void RequireFreeDescriptors() {
    int free = FreeDescriptors();
    if (free >= Needed) return;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t hard = limit.rlim_max;
    // A soft limit set low in the shell that starts the game is the player's
    // own to raise: the game raises it as far as it needs, and no further.
    // Descriptors inherited above the old limit may take some of the new
    // numbers, so it counts again after each step.
    while (free < Needed && limit.rlim_cur < hard) {
        limit.rlim_cur = std::min<rlim_t>(hard, limit.rlim_cur + (Needed - free));
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) break;
        free = FreeDescriptors();
    }
    if (free >= Needed) return;
    std::fprintf(stderr,
                 "worm-arcade: too few file descriptors: the game needs %d free, and the hard "
                 "limit of %llu (ulimit -Hn) leaves %d\n",
                 Needed, static_cast<unsigned long long>(hard), free);
    std::fflush(stderr);
    std::_Exit(1);
}

#else

void RequireFreeDescriptors() {}

#endif

}  // namespace worm
