#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace worm {

// The exit code of a game during which something written to standard output
// was lost, and of --help or --version when their text could not be written.
constexpr int OutputLost = 3;

// Text for a file descriptor, written whole at each flush. A write that fails
// (a full disk, a file opened read-only, a reader gone) is said at once in one
// line, "worm: cannot write <what> to standard output: <reason>", and
// remembered; the stream itself stays good, so the next flush tries again.
class StandardOutput final : public std::ostream {
public:
    StandardOutput(int fd, std::string what, std::ostream& diagnostics);
    // Whether any flush failed.
    bool lost() const { return buffer_.lost; }

private:
    struct Buffer final : public std::streambuf {
        int fd;
        std::string what;
        std::ostream& diagnostics;
        std::string pending;
        bool lost = false;

        Buffer(int fd, std::string what, std::ostream& diagnostics);
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;
    };
    Buffer buffer_;
};

}  // namespace worm
