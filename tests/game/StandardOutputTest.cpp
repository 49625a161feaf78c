/*
 * Tests that StandardOutput, a stream over a raw descriptor, writes each export whole and reports
 * every failed write as one line on the error stream it is given, while staying usable. The first
 * case opens three descriptors that reject writes; the second swaps the descriptor under the
 * stream to a full disk and back. lost() records that any export failed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "qt/StandardOutput.h"

namespace worm::testing {
namespace {

// One blank export line of 540 characters.
const std::string Map(540, '0');

// Reads the file back as raw bytes, so the check sees exactly what reached the disk.
std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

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
             // Closing the read end first makes every write to the other end fail with a broken
             // pipe.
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
        // Error lines go to `said` rather than the process's real error output, so they can be
        // compared.
        StandardOutput out(fd, "the map", said);
        EXPECT_FALSE(out.lost()) << c.name;
        // Two exports per case, so the expected text is the error line twice.
        for (int i = 0; i < 2; ++i) out << Map << '\n' << std::flush;
        const std::string line =
            "worm: cannot write the map to standard output: " + c.reason + "\n";
        EXPECT_EQ(said.str(), line + line) << c.name;
        EXPECT_TRUE(out.lost()) << c.name;
        // A failed write sets lost() but leaves the stream good, so later exports are still tried.
        EXPECT_TRUE(out.good()) << c.name;
        ::close(fd);
    }
    // Puts back the SIGPIPE handling the test found.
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
    // The stream keeps its descriptor number while dup2 points it at the full disk, then back at
    // the file.
    ASSERT_EQ(::dup2(full, fd), fd);
    out << dotted << '\n' << std::flush;
    ASSERT_EQ(::dup2(file, fd), fd);
    out << dotted << '\n' << std::flush;

    // The export tried on the full disk never arrives, but the one after it does, and lost() stays
    // set.
    EXPECT_EQ(Contents(levels), Map + "\n" + dotted + "\n");
    EXPECT_EQ(said.str(),
              "worm: cannot write the map to standard output: No space left on device\n");
    EXPECT_TRUE(out.lost());
    for (const int open : {fd, file, full}) ::close(open);
}

}  // namespace
}  // namespace worm::testing
