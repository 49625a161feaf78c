#include "cmdline/StandardDescriptors.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace worm {
namespace {

bool closedAtStart[3] = {false, false, false};

}  // namespace

#if defined(Q_OS_UNIX)

void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since those below it are open.
        [[maybe_unused]] const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        closedAtStart[fd] = true;
    }
}

#else

// Elsewhere a windowed program has no standard descriptors worth the name.
void OpenStandardDescriptors() {}

#endif

bool ClosedAtStart(int fd) { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }

}  // namespace worm
