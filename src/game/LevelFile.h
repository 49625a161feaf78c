#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace worm {

// A player's own levels: one map a line, in the built-in maps' format (540
// characters of 0 and 1, row 0 first). Empty lines and lines that start with
// '#' are skipped; a line may end in CR LF.
struct LevelFile {
    std::vector<std::string> maps;
    // Empty for a good file; otherwise one line naming the file, the line if
    // there is one, and what is wrong: "mine.txt:3: ...".
    std::string error;
};

// No level file comes near this; anything larger is not one.
constexpr std::size_t LevelFileLimit = 1 << 20;

// Reads and checks the file at `path`, its name's bytes as the system has
// them. Nothing is written anywhere, and at most LevelFileLimit + 1 bytes are
// read, whatever the path names. The only code that opens a level file.
LevelFile ReadLevelFile(const std::string& path);

// Checks a level file's contents; `name` is the file's name in its messages.
// Contents larger than LevelFileLimit are refused unread.
LevelFile CheckLevelFile(std::string_view bytes, std::string_view name);

// A file name as messages show it, always valid UTF-8 on one line: the bytes
// of a UTF-8 name as they are, and each byte that is not part of a UTF-8
// character, or is a control character, as \xHH ("ok\xffname.txt").
std::string ShownFileName(std::string_view name);

}  // namespace worm
