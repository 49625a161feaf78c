#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

namespace worm {

// A stream buffer that collects what is written until a flush, which hands it
// on whole: a map is never split between two writes.
class WholeTexts : public std::streambuf {
protected:
    // The text written since the last flush; never empty.
    virtual void flushed(std::string text) = 0;

private:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
    std::string pending_;
};

// The exit code of a game during which something written to standard output
// was lost, and of --help or --version when their text could not be written.
constexpr int OutputLost = 3;

// Text for a file descriptor, written whole at each flush. A write that fails
// (a full disk, a file opened read-only, a reader gone) is said at once in one
// line, "worm-arcade: cannot write <what> to standard output: <reason>", and
// remembered; the stream itself stays good, so the next flush tries again.
// A standard output that was closed at start (see StandardDescriptors.h)
// loses every text, and says so.
//
// A text cut off by a failed write must not spoil the text before it or after
// it (a level file of maps, one a line). In a regular file, what the failed
// flush wrote is taken back: the file is cut to where the flush began.
// Elsewhere (a pipe, a terminal) nothing can be taken back, and the next text
// starts on a line of its own. So does a text appended to a regular file whose
// last line has no line end (saved so by an editor): it is not glued onto it.
class StandardOutput final : public std::ostream {
public:
    // What takes the text to the descriptor, as the system's write() does:
    // the count written, or -1 with errno set. The system's write() if empty.
    using Writer = std::function<long long(int fd, const char* data, std::size_t size)>;

    StandardOutput(int fd, std::string what, std::ostream& diagnostics, Writer writer = {});
    // Whether any flush failed.
    bool lost() const { return buffer_.lost; }

private:
    struct Buffer final : public WholeTexts {
        int fd;
        std::string what;
        std::ostream& diagnostics;
        Writer writer;
        // Read by any thread: a QueuedOutput writes on a thread of its own.
        std::atomic<bool> lost = false;
        // The last flush left part of its text where nothing could take it back.
        bool torn = false;

        Buffer(int fd, std::string what, std::ostream& diagnostics, Writer writer);
        void flushed(std::string text) override;
    };
    Buffer buffer_;
};

}  // namespace worm
