// Any bytes as a level file: either the file is accepted, with maps the game
// can start on, or refused with one line that starts with its name; never
// both, never a crash. Its name, taken from the same bytes, is shown as valid
// UTF-8 that gives back those bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Promises.h"
#include "game/LevelFile.h"

namespace {

using worm::fuzz::Broken;

// "\xHH" back to its byte; the rest as it is.
std::string Unescaped(std::string_view shown) {
    std::string bytes;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown.substr(i, 2) == "\\x" && i + 4 <= shown.size()) {
            bytes += static_cast<char>(std::stoi(std::string(shown.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            bytes += shown[i];
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string_view name = bytes.substr(0, 24);
    const std::string shown = worm::ShownFileName(name);
    if (!worm::fuzz::Utf8(shown, false)) Broken("a name shows as printable UTF-8", shown);
    if (name.find('\\') == std::string_view::npos && Unescaped(shown) != name)
        Broken("a shown name gives back its bytes", shown);

    // A name with a byte that is no UTF-8, as players' files may have.
    const worm::LevelFile file = worm::CheckLevelFile(bytes, "levels\xff.txt");
    if (file.error.empty() == file.maps.empty())
        Broken("accepted with maps or refused without", file.error);
    if (!file.error.empty()) {
        if (!file.error.starts_with("levels\\xff.txt:"))
            Broken("the error names the file", file.error);
        if (!worm::fuzz::Utf8(file.error, false))
            Broken("the error is one printable line", file.error);
        return 0;
    }
    std::string joined;
    for (const std::string& map : file.maps) {
        worm::fuzz::CheckPlayable(map);
        if (bytes.find(map) == std::string_view::npos) Broken("a map comes from the file", map);
        joined += map + "\n";
    }
    // The maps, written out again, are a file of the same maps.
    if (worm::CheckLevelFile(joined, "again").maps != file.maps)
        Broken("the accepted maps read back the same", joined);
    return 0;
}
