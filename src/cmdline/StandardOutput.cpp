#include "cmdline/StandardOutput.h"

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "cmdline/StandardDescriptors.h"

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace worm {
namespace {

struct Written {
    int error;         // the system's error number, 0 when all was written
    std::size_t done;  // how much was written before that
};

long long SystemWrite(int fd, const char* data, std::size_t size) {
#if defined(Q_OS_WIN)
    return ::_write(fd, data, static_cast<unsigned>(size));
#else
    return ::write(fd, data, size);
#endif
}

Written WriteAll(const StandardOutput::Writer& write, int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and says nothing would loop for ever.
        if (n <= 0) return {n < 0 ? errno : EIO, done};
        done += static_cast<std::size_t>(n);
    }
    return {0, done};
}

// Where a text about to be written to `fd` can be taken back to: the end of
// a regular file that it is appended to; -1 anywhere else (a pipe, a
// terminal, the middle of a file, where cutting would take what follows).
long long TakeBackPoint(int fd) {
#if defined(Q_OS_UNIX)
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1 && (flags & O_APPEND) != 0) return status.st_size;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at >= 0 && at >= status.st_size ? at : -1;
#else
    (void)fd;
    return -1;
#endif
}

// Whether the file that `fd` writes ends a line at `size`, its end, or is
// empty. A file opened for writing alone (`>>`) is read through a descriptor
// of its own; one that cannot be read at all counts as not ending a line,
// since an empty line never spoils a level file and a glued map does.
bool EndsLine(int fd, long long size) {
#if defined(Q_OS_UNIX)
    if (size <= 0) return true;
    char last = 0;
    if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1) return last == '\n';
    const std::string self = "/dev/fd/" + std::to_string(fd);
    const int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return false;
    const bool ends = ::pread(reader, &last, 1, static_cast<off_t>(size - 1)) == 1 && last == '\n';
    ::close(reader);
    return ends;
#else
    (void)fd;
    (void)size;
    return true;
#endif
}

// Cuts the file back to `point` and writes on from there; whether it could.
bool TakeBack(int fd, long long point) {
#if defined(Q_OS_UNIX)
    if (point < 0 || ::ftruncate(fd, static_cast<off_t>(point)) != 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return (flags != -1 && (flags & O_APPEND) != 0) ||
           ::lseek(fd, static_cast<off_t>(point), SEEK_SET) == point;
#else
    (void)fd;
    (void)point;
    return false;
#endif
}

}  // namespace

StandardOutput::Buffer::Buffer(int fd, std::string what, std::ostream& diagnostics, Writer writer)
    : fd(fd),
      what(std::move(what)),
      diagnostics(diagnostics),
      writer(writer ? std::move(writer) : Writer(SystemWrite)) {}

WholeTexts::int_type WholeTexts::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize WholeTexts::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
}

int WholeTexts::sync() {
    if (!pending_.empty()) flushed(std::exchange(pending_, {}));
    // The stream stays good whatever became of the text: a failed write is
    // said where it fails, and the next text may well get through.
    return 0;
}

void StandardOutput::Buffer::flushed(std::string text) {
    const long long point = TakeBackPoint(fd);
    if (torn || !EndsLine(fd, point)) text.insert(text.begin(), '\n');
    // What goes to the null device in place of a closed output is lost all the same.
    const auto [error, done] = ClosedAtStart(fd) ? Written{EBADF, 0} : WriteAll(writer, fd, text);
    if (done > 0) torn = error != 0 && !TakeBack(fd, point);
    if (error != 0) {
        lost = true;
        diagnostics << "worm-arcade: cannot write " << what
                    << " to standard output: " << std::strerror(error) << std::endl;
    }
}

StandardOutput::StandardOutput(int fd, std::string what, std::ostream& diagnostics, Writer writer)
    : std::ostream(nullptr), buffer_(fd, std::move(what), diagnostics, std::move(writer)) {
    rdbuf(&buffer_);
}

}  // namespace worm
