#include "qt/StandardOutput.h"

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace worm {
namespace {

// Writes all of `text`, or returns the system's error number.
int WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
#if defined(Q_OS_WIN)
        const auto n = ::_write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
#else
        const auto n = ::write(fd, text.data() + done, text.size() - done);
#endif
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and says nothing would loop for ever.
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

StandardOutput::Buffer::Buffer(int fd, std::string what, std::ostream& diagnostics)
    : fd(fd), what(std::move(what)), diagnostics(diagnostics) {}

StandardOutput::Buffer::int_type StandardOutput::Buffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize StandardOutput::Buffer::xsputn(const char* s, std::streamsize n) {
    pending.append(s, static_cast<std::size_t>(n));
    return n;
}

int StandardOutput::Buffer::sync() {
    const int error = WriteAll(fd, pending);
    pending.clear();
    if (error != 0) {
        lost = true;
        diagnostics << "worm: cannot write " << what
                    << " to standard output: " << std::strerror(error) << std::endl;
    }
    // The stream stays good: what failed is said here, and the next text may
    // well reach a disk that has room again.
    return 0;
}

StandardOutput::StandardOutput(int fd, std::string what, std::ostream& diagnostics)
    : std::ostream(nullptr), buffer_(fd, std::move(what), diagnostics) {
    rdbuf(&buffer_);
}

}  // namespace worm
