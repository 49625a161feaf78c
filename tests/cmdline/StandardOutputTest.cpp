#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "cmdline/QueuedOutput.h"
#include "cmdline/StandardDescriptors.h"
#include "cmdline/StandardOutput.h"

namespace worm::testing {
namespace {

const std::string Map(540, '0');

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A level file in a folder of its own, holding `before`, opened as the shell
// opens standard output for `>` or `>>`; closed with it.
struct ShellFile {
    QTemporaryDir dir;
    std::string path = dir.filePath("levels.txt").toStdString();
    int fd = -1;
    ShellFile(const std::string& before, int flags) {
        std::ofstream(path, std::ios::binary) << before;
        fd = ::open(path.c_str(), flags);
    }
    ~ShellFile() {
        if (fd >= 0) ::close(fd);
    }
    ShellFile(const ShellFile&) = delete;
    ShellFile& operator=(const ShellFile&) = delete;
};

// Writes go to `fd`, which the case opens and closes.
struct Failing {
    const char* name;
    std::function<int()> open;
    std::string reason;
};

TEST(StandardOutput, EachFailedExportIsSaidInALineAndTheStreamGoesOn) {
    // A reader gone: the program ignores SIGPIPE, so the write fails instead.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string readOnly = dir.filePath("read-only").toStdString();
    std::ofstream(readOnly) << "";

    const Failing cases[] = {
        {"a full disk", [] { return ::open("/dev/full", O_WRONLY); }, "No space left on device"},
        {"a pipe whose reader has gone",
         [] {
             int ends[2];
             if (::pipe(ends) != 0) return -1;
             ::close(ends[0]);
             return ends[1];
         },
         "Broken pipe"},
        {"a file opened for reading", [&] { return ::open(readOnly.c_str(), O_RDONLY); },
         "Bad file descriptor"},
    };
    for (const Failing& c : cases) {
        const int fd = c.open();
        ASSERT_GE(fd, 0) << c.name;
        std::ostringstream said;
        StandardOutput out(fd, "the map", said);
        EXPECT_FALSE(out.lost()) << c.name;
        for (int i = 0; i < 2; ++i) out << Map << '\n' << std::flush;
        const std::string line =
            "worm-arcade: cannot write the map to standard output: " + c.reason + "\n";
        EXPECT_EQ(said.str(), line + line) << c.name;
        EXPECT_TRUE(out.lost()) << c.name;
        EXPECT_TRUE(out.good()) << c.name;
        ::close(fd);
    }
    std::signal(SIGPIPE, previous);
}

TEST(StandardOutput, ExportsArriveWholeAndALossIsRememberedWhenTheDiskHasRoomAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string levels = dir.filePath("levels.txt").toStdString();
    const int fd = ::open(levels.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::ostringstream said;
    StandardOutput out(fd, "the map", said);

    std::string dotted = Map;
    dotted[0] = '1';
    out << Map << '\n' << std::flush;
    EXPECT_EQ(Contents(levels), Map + "\n");
    EXPECT_FALSE(out.lost());

    // The same descriptor on a full disk, then on the file again.
    const int file = ::dup(fd);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ASSERT_EQ(::dup2(full, fd), fd);
    out << dotted << '\n' << std::flush;
    ASSERT_EQ(::dup2(file, fd), fd);
    out << dotted << '\n' << std::flush;

    EXPECT_EQ(Contents(levels), Map + "\n" + dotted + "\n");
    EXPECT_EQ(said.str(),
              "worm-arcade: cannot write the map to standard output: No space left on device\n");
    EXPECT_TRUE(out.lost());
    for (const int open : {fd, file, full}) ::close(open);
}

// Maps one a line, as a level file holds them.
std::string Lines(std::initializer_list<std::string> maps) {
    std::string text;
    for (const std::string& map : maps) text += map + "\n";
    return text;
}

std::string Dotted(char c) {
    std::string map = Map;
    map[0] = c;
    return map;
}

// The process may write no byte past `limit` in any file while it lives: a
// write across it stops there, and the next one fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit lower = before_;
        lower.rlim_cur = limit;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit before_{};
    void (*signal_)(int);
    bool ok_ = false;
};

struct TornFile {
    const char* name;
    std::string before;  // what the file held already
    int flags;           // how the shell opened it
};

// A map cut off by a full disk (here a file size limit, which cuts a write
// the same way) is taken back: the level file keeps every whole map it had,
// and the next map, once there is room, follows them on a line of its own.
TEST(StandardOutput, AMapCutOffInARegularFileIsTakenBack) {
    const TornFile cases[] = {
        {"appended to (>>)", Lines({Dotted('1')}), O_WRONLY | O_APPEND},
        {"appended to, empty", "", O_WRONLY | O_APPEND},
        {"written from its start (>)", "", O_WRONLY | O_TRUNC},
    };
    for (const TornFile& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellFile file(c.before, c.flags);
        ASSERT_GE(file.fd, 0);
        const std::string& levels = file.path;
        const int fd = file.fd;
        std::ostringstream said;
        StandardOutput out(fd, "the map", said);
        {
            // Room for one more map and half of the next.
            const FileSizeLimit limit(c.before.size() + Map.size() + 1 + Map.size() / 2);
            ASSERT_TRUE(limit.ok());
            out << Dotted('0') << '\n' << std::flush;
            out << Dotted('1') << '\n' << std::flush;
            EXPECT_EQ(Contents(levels), c.before + Lines({Dotted('0')}));
        }
        out << Dotted('0') << '\n' << std::flush;
        EXPECT_EQ(Contents(levels), c.before + Lines({Dotted('0'), Dotted('0')}));
        EXPECT_EQ(said.str(),
                  "worm-arcade: cannot write the map to standard output: File too large\n");
        EXPECT_TRUE(out.lost());
    }
}

// In a pipe or on a terminal nothing can be taken back: the piece stays, and
// the next map starts on a line of its own, so the reader's lines are whole
// maps and that piece, which a level file refuses on its own line. (A pipe
// takes a map whole or not at all; a terminal that hangs up mid-write, or a
// socket, does not: here a writer that gives out after part of one.)
TEST(StandardOutput, AfterAMapCutOffInAPipeTheNextStartsOnANewLine) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int reader = ends[0];
    const int writer = ends[1];
    std::size_t budget = Map.size() + 1 + 300;
    const auto givingOut = [&budget](int fd, const char* data, std::size_t size) -> long long {
        if (budget == 0) {
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, budget);
        budget -= n;
        return ::write(fd, data, n);
    };

    std::ostringstream said;
    StandardOutput out(writer, "the map", said, givingOut);
    out << Dotted('0') << '\n' << std::flush;
    out << Dotted('1') << '\n' << std::flush;
    budget = 2 * Map.size();
    out << Dotted('0') << '\n' << std::flush;
    ::close(writer);
    std::string read(4 * Map.size(), '\0');
    std::size_t got = 0;
    while (const auto n = ::read(reader, read.data() + got, read.size() - got)) {
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    read.resize(got);
    ::close(reader);

    EXPECT_EQ(read, Lines({Dotted('0'), Dotted('1').substr(0, 300), Dotted('0')}));
    EXPECT_EQ(said.str(),
              "worm-arcade: cannot write the map to standard output: Input/output error\n");
    EXPECT_TRUE(out.lost());
}

// A level file whose last line has no line end (an editor saved it so): the
// next map starts on a line of its own, not glued onto a map or a comment.
TEST(StandardOutput, AMapAppendedToALineWithoutItsEndStartsOnANewLine) {
    struct Case {
        const char* name;
        std::string before;
        int flags;
        std::string after;  // what the file holds after one map
    };
    const Case cases[] = {
        {"a map without its line end (>>)", Dotted('1'), O_WRONLY | O_APPEND,
         Lines({Dotted('1'), Map})},
        {"a comment without its line end (>>)", "# mine", O_WRONLY | O_APPEND,
         Lines({"# mine", Map})},
        {"a map without its line end, opened to read too (>>, 1<>)", Dotted('1'), O_RDWR | O_APPEND,
         Lines({Dotted('1'), Map})},
        {"a whole map (>>)", Lines({Dotted('1')}), O_WRONLY | O_APPEND, Lines({Dotted('1'), Map})},
        {"an empty file (>>)", "", O_WRONLY | O_APPEND, Lines({Map})},
        {"written from its start (>)", Dotted('1'), O_WRONLY | O_TRUNC, Lines({Map})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellFile file(c.before, c.flags);
        ASSERT_GE(file.fd, 0);
        const std::string& levels = file.path;
        const int fd = file.fd;
        std::ostringstream said;
        StandardOutput out(fd, "the map", said);
        out << Map << '\n' << std::flush;
        EXPECT_EQ(Contents(levels), c.after);
        EXPECT_EQ(said.str(), "");
    }
}

// A reader that stalls (a pipe nobody reads, a terminal in XOFF) holds up no
// flush: the maps wait in order, and once the reader takes them, each arrives
// whole and in its place. A flush that blocked would hang this test.
TEST(QueuedOutput, AStalledReaderHoldsUpNoFlushAndGetsEveryMapInOrder) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int reader = ends[0];
    const int writer = ends[1];
    // The smallest pipe there is: one page, a few maps.
    const int room = ::fcntl(writer, F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, 0);
    constexpr int Maps = 200;
    const auto numbered = [](int i) {
        std::string map = Map;
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit)) map[static_cast<std::size_t>(bit)] = '1';
        return map;
    };

    std::ostringstream said;
    StandardOutput out(writer, "the map", said);
    QueuedOutput queued(out);
    std::atomic<int> idle = 0;
    queued.whenIdle([&idle] { ++idle; });
    std::string sent;
    for (int i = 0; i < Maps; ++i) {
        queued << numbered(i) << '\n' << std::flush;
        sent += numbered(i) + "\n";
    }
    // The pipe holds a few; the rest wait, however fast the writer is.
    EXPECT_GE(queued.waiting(), static_cast<std::size_t>(Maps - room / 541));
    // The writer may have caught up between two of the first maps; from
    // here on the queue holds maps until the reader reads.
    const int idleWhileStalled = idle;

    std::string got(sent.size(), '\0');
    std::size_t done = 0;
    while (done < got.size()) {
        const auto n = ::read(reader, got.data() + done, got.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
    queued.drain();
    EXPECT_EQ(queued.waiting(), 0u);
    EXPECT_GT(idle, idleWhileStalled);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(said.str(), "");
    EXPECT_FALSE(queued.lost());
    ::close(writer);
    ::close(reader);
}

// A write that fails on the writing thread is said and remembered as ever.
TEST(QueuedOutput, AFailedWriteIsSaidAndRemembered) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    std::ostringstream said;
    StandardOutput out(full, "the map", said);
    QueuedOutput queued(out);
    queued << Map << '\n' << std::flush;
    queued.drain();
    EXPECT_EQ(said.str(),
              "worm-arcade: cannot write the map to standard output: No space left on device\n");
    EXPECT_TRUE(queued.lost());
    ::close(full);
}

// Started with standard output closed (`worm --edit >&-`): the number is
// taken by the null device before anything else can have it, and what is
// written there is lost all the same, and said.
TEST(StandardOutputDeathTest, ClosedAtStartTheNumberIsTakenAndEveryMapIsLost) {
    EXPECT_EXIT(
        {
            ::close(1);
            OpenStandardDescriptors();
            const int next = ::open("/dev/zero", O_RDONLY);
            std::ostringstream said;
            StandardOutput out(1, "the map", said);
            out << Map << '\n' << std::flush;
            std::cerr << "next file " << next << ", closed " << ClosedAtStart(1) << ClosedAtStart(2)
                      << ", lost " << out.lost() << ": " << said.str();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^next file [3-9][0-9]*, closed 10, lost 1: worm-arcade: cannot write the map to standard "
        "output: "
        "Bad file descriptor\n$");
}

// Where the null device cannot take a closed descriptor's place, the number
// would stay free for the display connection: the program says so and ends.
TEST(StandardOutputDeathTest, ANullDeviceThatCannotBeOpenedEndsTheProgram) {
    EXPECT_EXIT(
        {
            ::close(1);
            OpenStandardDescriptors("/nonexistent/null");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "^worm-arcade: standard output is closed, and /nonexistent/null cannot take its place: No "
        "such file or directory\n$");
}

}  // namespace
}  // namespace worm::testing
