#pragma once
// What both fuzz targets check their outcomes against, written apart from
// the game's code: a promise broken is a finding, reported and aborted on.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace worm::fuzz {

[[noreturn]] inline void Broken(const char* promise, std::string_view detail) {
    std::fprintf(stderr, "broken promise: %s: %.*s\n", promise, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Valid UTF-8: no stray or missing continuation byte, no overlong form, no
// UTF-16 surrogate, nothing past U+10FFFF; with `controls` false, no C0 or C1
// control character and no DEL either.
inline bool Utf8(std::string_view text, bool controls) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size()) return false;
        unsigned long code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3Fu);
        }
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (!controls && (code < 0x20 || (code >= 0x7F && code <= 0x9F))) return false;
        i += length;
    }
    return true;
}

// A map the game can start on: 540 of 0 and 1, its row 9 free from column 1,
// where the worm's tail starts, to column 11, the cell ahead of its head.
inline void CheckPlayable(const std::string& map) {
    if (map.size() != 540 || map.find_first_not_of("01") != std::string::npos)
        Broken("a map is 540 of 0 and 1", map);
    for (size_t col = 1; col <= 11; ++col)
        if (map[9 * 30 + col] != '0') Broken("the worm's start and the cell ahead are free", map);
}

}  // namespace worm::fuzz
