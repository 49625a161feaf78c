#pragma once

#include <cstddef>
#include <string>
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

// Reads and checks the file at `path`. Nothing is written anywhere, and at
// most LevelFileLimit + 1 bytes are read, whatever the path names.
LevelFile ReadLevelFile(const std::string& path);

}  // namespace worm
