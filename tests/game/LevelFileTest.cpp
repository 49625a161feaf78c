/*
 * Tests the level-file reader. ReadLevelFile opens a path and gives a LevelFile whose maps are its
 * 540-character lines of 0 and 1 with an empty error. Otherwise its error starts with the escaped
 * path and it holds no maps. CheckLevelFile applies the same checks to bytes in memory under a
 * given name, and ShownFileName gives the escaped name that messages show. Each LevelFiles test
 * writes its files into a fresh temporary folder, which TearDown removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/LevelFile.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

namespace fs = std::filesystem;

// MapWith builds a map from zero-based (row, column) wall cells.
const std::string Empty = MapWith({});
// Walls round the worm's start, which begins at row 9, columns 1 to 10, head
// at column 10, heading right: behind its tail, above and below it, and one
// cell beyond the cell ahead of its head.
const std::string Round = MapWith({{9, 0}, {8, 1}, {8, 10}, {8, 11}, {10, 5}, {10, 11}, {9, 12}});
// Only the top row (characters 0 to 29) and the bottom row are walls. With 18 rows of 30, the last
// row starts at 17 × 30 = 510.
const std::string Border = [] {
    std::string map(540, '0');
    for (int c = 0; c < 30; ++c)
        map[static_cast<size_t>(c)] = map[static_cast<size_t>(510 + c)] = '1';
    return map;
}();

// One folder of level files per test run.
class LevelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps runs apart. create_directory returns false for a folder that
        // already exists, which stops the test.
        dir = fs::temp_directory_path() / ("worm-levels-" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(fs::create_directory(dir));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& content) {
        const fs::path path = dir / name;
        // Binary mode writes the bytes exactly, so CR and LF cases reach the reader unchanged on
        // every system.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path dir;
};

TEST_F(LevelFiles, GoodFilesGiveTheirMapsInOrder) {
    // Lines starting with '#' are comments, and empty lines and lines holding only CR are skipped.
    // A leading UTF-8 byte order mark is dropped. For the limit case, (LevelFileLimit - 542) '#'
    // characters, a line end, the map and its line end add up to exactly LevelFileLimit bytes,
    // which is still read.
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> maps;
    } cases[] = {
        {"one", Empty + "\n", {Empty}},
        {"no-final-line-end", Round, {Round}},
        {"two", Border + "\n" + Round + "\n", {Border, Round}},
        {"crlf", Border + "\r\n" + Round + "\r\n", {Border, Round}},
        {"comments-and-blanks",
         "# my levels\n\n" + Round + "\n#" + Border + "\n\r\n\n" + Border + "\n# end\n",
         {Round, Border}},
        {"marked-utf8", "\xEF\xBB\xBF" + Border + "\n", {Border}},
        {"exactly-the-limit",
         std::string(LevelFileLimit - 541 - 1, '#') + "\n" + Empty + "\n",
         {Empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelFile file = ReadLevelFile(Write(c.name, c.content));
        EXPECT_EQ(file.error, "");
        EXPECT_EQ(file.maps, c.maps);
    }
}

TEST_F(LevelFiles, BadFilesSayWhereAndWhatInOneLine) {
    // Both indices are zero-based, but messages count characters from 1, so they report 41 and 17.
    std::string tab = Empty;
    tab[40] = '\t';
    std::string letter = Empty;
    letter[16] = 'x';
    const struct {
        const char* name;
        std::string content;
        std::string problem;  // what follows the file's path
    } cases[] = {
        {"empty", "",
         ": no map in it; a level file holds one map a line, 540 characters of 0 and 1"},
        {"only-comments", "# nothing yet\n\n\r\n",
         ": no map in it; a level file holds one map a line, 540 characters of 0 and 1"},
        {"short", Empty.substr(1) + "\n",
         ":1: 539 characters; a map has 540, its 18 rows of 30 on one line"},
        {"long", Round + "0\n", ":1: 541 characters; a map has 540, its 18 rows of 30 on one line"},
        {"one-row-a-line", Border.substr(0, 30) + "\n",
         ":1: 30 characters; a map has 540, its 18 rows of 30 on one line"},
        {"letter-on-line-3", "# mine\n\n" + letter + "\n",
         ":3: character 17 is 'x'; a map holds only 0 and 1"},
        {"tab", Border + "\n" + tab, ":2: character 41 is byte 0x09; a map holds only 0 and 1"},
        {"trailing-blank", Empty + " \n", ":1: character 541 is a blank; a map holds only 0 and 1"},
        {"old-mac-line-ends", Empty + "\r" + Empty + "\r",
         ":1: character 541 is byte 0x0D; a map holds only 0 and 1"},
        {"indented-comment", " # mine\n" + Empty,
         ":1: character 1 is a blank; a map holds only 0 and 1"},
        {"wall-ahead", Empty + "\n" + MapWith({{9, 11}}),
         ":2: a wall right in front of the worm's head (row 9, column 11, counted from 0): the "
         "game "
         "would end on its first step"},
        {"wall-on-head", MapWith({{9, 10}}),
         ":1: a wall where the worm starts (row 9, column 10, counted from 0)"},
        {"wall-on-tail", MapWith({{9, 1}}),
         ":1: a wall where the worm starts (row 9, column 1, counted from 0)"},
        {"too-large", std::string(LevelFileLimit - 541, '#') + "\n" + Empty + "\n",
         ": larger than 1 MiB, too large for a level file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.content);
        const LevelFile file = ReadLevelFile(path);
        // Every error starts with the path, and any error leaves the maps empty.
        EXPECT_EQ(file.error, path + c.problem);
        EXPECT_TRUE(file.maps.empty());
    }
}

TEST_F(LevelFiles, PathsThatAreNoFileSaySo) {
    // The text after "cannot open it" is the system's own reason.
    const std::string missing = (dir / "missing").string();
    EXPECT_EQ(ReadLevelFile(missing).error,
              missing + ": cannot open it: No such file or directory");
    const std::string folder = dir.string();
    EXPECT_EQ(ReadLevelFile(folder).error, folder + ": is a directory, not a level file");
#if defined(_WIN32)
    // Windows's null device reads as an empty file.
    EXPECT_EQ(ReadLevelFile("NUL").error,
              "NUL: no map in it; a level file holds one map a line, 540 characters of 0 and 1");
#else
    // A device that never ends: the reading stops at the limit.
    EXPECT_EQ(ReadLevelFile("/dev/zero").error,
              "/dev/zero: larger than 1 MiB, too large for a level file");
#endif
}

// Each system's own reason comes after "cannot open it", whatever it is.
TEST_F(LevelFiles, PathsTheSystemCannotOpenGiveItsReason) {
    // This regular file is then used as a folder in a path below.
    const std::string file = Write("a-file", Empty);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(dir / "missing" / "deeper").string(), "No such file or directory"},
#if defined(_WIN32)
        // Windows finds no such path; Linux says where it went wrong.
        {(fs::path(file) / "deeper").string(), "No such file or directory"},
        // Characters a Windows file name cannot hold.
        {(dir / "what?").string(), "Invalid argument"},
#else
        {(fs::path(file) / "deeper").string(), "Not a directory"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LevelFile read = ReadLevelFile(c.path);
        EXPECT_EQ(read.error, c.path + ": cannot open it: " + c.reason);
        EXPECT_TRUE(read.maps.empty());
    }
}

// Windows names are UTF-16, and a name of bytes reaches them through the ANSI
// code page, so no byte string names a file there by its own bytes (the
// program takes Qt's conversion of its arguments on Windows).
#if !defined(_WIN32)
TEST_F(LevelFiles, NamesThatAreNotUtf8OpenAndShowEscaped) {
    // Linux names are bytes: the file opens by its own, and its messages show
    // the byte that is no UTF-8 escaped, so they stay valid text.
    const std::string bad = Write("ok\xffname.txt", Empty + "0\n");
    // The message shows the 0xff byte as a backslash, x and two hex digits, yet the file was
    // opened by its raw byte.
    EXPECT_EQ(ReadLevelFile(bad).error,
              (dir / "ok\\xffname.txt").string() +
                  ":1: 541 characters; a map has 540, its 18 rows of 30 on one line");
    // Valid two-byte sequences followed by a lone 0xfe byte: the name is not UTF-8 as a whole, yet
    // the file opens and reads.
    const std::string good = Write("\xd0\xbc\xd0\xbe\xd0\xb8\xfe.txt", Round + "\n");
    EXPECT_EQ(ReadLevelFile(good).maps, std::vector<std::string>{Round});
    // Open failures show the name escaped too.
    const std::string missing = (dir / "gone\x80").string();
    EXPECT_EQ(ReadLevelFile(missing).error,
              (dir / "gone\\x80").string() + ": cannot open it: No such file or directory");
}
#endif

TEST(LevelFileName, ShowsUtf8AsItIsAndEscapesEveryOtherByte) {
    // Valid UTF-8 is kept unless it is a control character: C0 controls, DEL and the C1 range,
    // such as U+0085, are escaped byte by byte, while U+00A0 is kept. Overlong, surrogate,
    // out-of-range and cut-short sequences escape every byte, and a backslash already in the name
    // is left as it is.
    const struct {
        const char* why;
        std::string name;
        std::string shown;
    } cases[] = {
        {"plain", "levels/mine.txt", "levels/mine.txt"},
        {"empty", "", ""},
        {"Cyrillic, two bytes a letter", "\xd0\xbc\xd0\xbe\xd0\xb8.txt",
         "\xd0\xbc\xd0\xbe\xd0\xb8.txt"},
        {"four bytes, the last plane", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"a backslash stays", "a\\xff", "a\\xff"},
        {"Latin-1", "caf\xe9.txt", "caf\\xe9.txt"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"cut short at the end", "a\xe2\x82", "a\\xe2\\x82"},
        {"cut short by ASCII", "\xe2\x82z", "\\xe2\\x82z"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"overlong three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"UTF-16 surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"line breaks", "two\nlines\r", "two\\x0alines\\x0d"},
        {"tab, escape and delete", "\t\x1b[1m\x7f", "\\x09\\x1b[1m\\x7f"},
        {"C1 control, valid UTF-8", "a\xc2\x85z", "a\\xc2\\x85z"},
        {"first above the C1 controls", "\xc2\xa0", "\xc2\xa0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ShownFileName(c.name), c.shown);
    }
}

TEST(LevelFileBytes, CheckedWithoutAFileAndNamedAsGiven) {
    // The NUL replaces index 99, so the message counts it as character 100.
    const std::string withNul = Empty.substr(0, 99) + std::string(1, '\0') + Empty.substr(100);
    const struct {
        const char* why;
        std::string bytes;
        std::string error;
        size_t maps;
    } cases[] = {
        {"good", Round + "\r\n" + Border, "", 2},
        {"a NUL byte", withNul, "lvl\\xff:1: character 100 is byte 0x00; a map holds only 0 and 1",
         0},
        {"one byte past the limit", std::string(LevelFileLimit + 1, '#'),
         "lvl\\xff: larger than 1 MiB, too large for a level file", 0},
        {"nothing", "",
         "lvl\\xff: no map in it; a level file holds one map a line, 540 characters "
         "of 0 and 1",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The given name is used only in messages, where its 0xff byte is escaped like a file
        // name's. LevelFileLimit + 1 bytes are already too large.
        const LevelFile file = CheckLevelFile(c.bytes, "lvl\xff");
        EXPECT_EQ(file.error, c.error);
        EXPECT_EQ(file.maps.size(), c.maps);
    }
}

// A level file saved by a text-mode stream, such as the editor's standard
// output, ends its lines the system's way: CR LF on Windows.
TEST_F(LevelFiles, AFileWrittenInTextModeReadsBack) {
    const fs::path path = dir / "text-mode";
    // Without std::ios::binary, each "\n" is written as the system's line end.
    std::ofstream(path) << "# mine\n" << Round << "\n" << Border << "\n";
#if defined(_WIN32)
    const std::string end = "\r\n";
#else
    const std::string end = "\n";
#endif
    // Reading back in binary shows the bytes actually on disk.
    std::ifstream bytes(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bytes), {}),
              "# mine" + end + Round + end + Border + end);
    // The reader then takes the CR LF and LF line ends alike.
    const LevelFile file = ReadLevelFile(path.string());
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.maps, (std::vector<std::string>{Round, Border}));
}

}  // namespace
}  // namespace worm::testing
