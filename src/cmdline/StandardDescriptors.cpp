#include "cmdline/StandardDescriptors.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace worm {
namespace {

bool closedAtStart[3] = {false, false, false};

}  // namespace

#if defined(Q_OS_UNIX)

void OpenStandardDescriptors(const char* nullDevice) {
    static const char* const names[] = {"input", "output", "error"};
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since those below it are open.
        const int opened = ::open(nullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            // Left free, the number would go to the display connection.
            const int error = opened < 0 ? errno : EBADF;
            std::fprintf(stderr,
                         "worm-arcade: standard %s is closed, and %s cannot take its place: %s\n",
                         names[fd], nullDevice, std::strerror(error));
            std::fflush(stderr);
            std::_Exit(1);
        }
        closedAtStart[fd] = true;
    }
}

#else

// Elsewhere a windowed program has no standard descriptors worth the name.
void OpenStandardDescriptors(const char*) {}

#endif

bool ClosedAtStart(int fd) { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }

}  // namespace worm
