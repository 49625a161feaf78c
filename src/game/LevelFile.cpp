#include "game/LevelFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "game/Utf8.h"
#include "rules/Cell.h"
#include "rules/LevelMaps.h"
#include "rules/Module1.h"
#include "rules/Step.h"

namespace worm {

namespace {

struct Contents {
    std::string bytes;  // up to one byte past the limit
    std::string error;
};

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string Failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

Contents ReadBounded(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        return {{}, "is a directory, not a level file"};
    errno = 0;
    const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return {{}, Failed("cannot open it")};
    std::string bytes;
    char buffer[1 << 16];
    while (bytes.size() <= LevelFileLimit) {
        const size_t want = std::min(sizeof buffer, LevelFileLimit + 1 - bytes.size());
        const size_t got = std::fread(buffer, 1, want, file.get());
        bytes.append(buffer, got);
        if (got < want) break;
    }
    if (std::ferror(file.get())) return {{}, Failed("cannot read it")};
    return {std::move(bytes), {}};
}

// A character as a message shows it: itself when it is visible, else its code.
std::string Shown(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code == ' ') return "a blank";
    if (code > ' ' && code < 0x7F) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", code);
    return text;
}

// A worm cell (from 1) as a map counts its cells, from 0.
std::string Where(Cell cell) {
    return "row " + std::to_string(cell.row - 1) + ", column " + std::to_string(cell.col - 1) +
           ", counted from 0";
}

// Whether a map has a wall on a worm cell (from 1).
bool IsWall(LevelMap map, Cell cell) {
    return IsWallAt(map, (cell.row - 1) * MapCols + (cell.col - 1) + 1);
}

// What is wrong with a map line; empty when it is a map the game can start.
std::string MapProblem(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] != '0' && line[i] != '1')
            return "character " + std::to_string(i + 1) + " is " + Shown(line[i]) +
                   "; a map holds only 0 and 1";
    if (line.size() != MapLength)
        return std::to_string(line.size()) + (line.size() == 1 ? " character" : " characters") +
               "; a map has " + std::to_string(MapLength) + ", its 18 rows of 30 on one line";
    static const WormStart start = WormStartCells(MapRows, MapCols);
    if (IsWall(line, start.ahead))
        return "a wall right in front of the worm's head (" + Where(start.ahead) +
               "): the game would end on its first step";
    for (const Cell cell : start.body)
        if (IsWall(line, cell)) return "a wall where the worm starts (" + Where(cell) + ")";
    return {};
}

// The length of the UTF-8 character at the start of `text` that a message may
// show as it is; 0 for a byte that is not one, or a control character: C0,
// DEL and C1 (U+0080 to U+009F), which a terminal may take as commands.
size_t PrintableCharacter(std::string_view text) {
    const size_t length = Utf8SequenceLength(text);
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (length == 1 && (byte(0) < 0x20 || byte(0) == 0x7F)) return 0;
    if (length == 2 && byte(0) == 0xC2 && byte(1) <= 0x9F) return 0;
    return length;
}

}  // namespace

std::string ShownFileName(std::string_view name) {
    std::string shown;
    while (!name.empty()) {
        size_t length = PrintableCharacter(name);
        if (length > 0) {
            shown.append(name.substr(0, length));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(name[0]));
            shown += escaped;
            length = 1;
        }
        name.remove_prefix(length);
    }
    return shown;
}

LevelFile CheckLevelFile(std::string_view bytes, std::string_view name) {
    const std::string shown = ShownFileName(name);
    if (bytes.size() > LevelFileLimit)
        return {{}, shown + ": larger than 1 MiB, too large for a level file"};

    std::string_view text = bytes;
    // Some editors mark a UTF-8 file with these three bytes; no player sees them.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());

    LevelFile file;
    for (int number = 1; !text.empty(); ++number) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (const std::string problem = MapProblem(line); !problem.empty())
            return {{}, shown + ":" + std::to_string(number) + ": " + problem};
        file.maps.emplace_back(line);
    }
    if (file.maps.empty())
        return {{},
                shown + ": no map in it; a level file holds one map a line, 540 characters " +
                    "of 0 and 1"};
    return file;
}

LevelFile ReadLevelFile(const std::string& path) {
    const Contents contents = ReadBounded(path);
    if (!contents.error.empty()) return {{}, ShownFileName(path) + ": " + contents.error};
    return CheckLevelFile(contents.bytes, path);
}

}  // namespace worm
