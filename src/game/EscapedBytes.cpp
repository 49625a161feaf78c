/*
 * Converts bytes to UTF-16 and back, without loss. Each well-formed UTF-8 sequence is decoded to
 * its code point and appended as one or two units. Any other byte becomes the unit U+DC00 plus
 * that byte, and BytesOfText subtracts it back.
 */
#include "game/EscapedBytes.h"

#include <cstddef>

#include "game/Utf8.h"

namespace worm {
namespace {

// A byte that is no part of UTF-8 stands for itself as a lone low surrogate.
constexpr char16_t EscapedByte = 0xDC00;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A byte's stand-in, unless it is the second half of a pair (taken first).
bool IsEscapedByte(char16_t unit) {
    // Only U+DC80 to U+DCFF read back as bytes; a lone U+DC00 to U+DC7F falls through to "?".
    return unit >= EscapedByte + 0x80 && unit <= EscapedByte + 0xFF;
}

// The code point of a sequence that Utf8SequenceLength found well-formed.
char32_t Decoded(std::string_view sequence) {
    // Reading bytes unsigned keeps sign extension out of the masks and shifts.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
        case 1:
            return at(0);
        case 2:
            // For C3 A9: 0x03 << 6 | 0x29 gives 0xE9.
            return (at(0) & 0x1Fu) << 6 | (at(1) & 0x3Fu);
        case 3:
            return (at(0) & 0x0Fu) << 12 | (at(1) & 0x3Fu) << 6 | (at(2) & 0x3Fu);
        default:
            return (at(0) & 0x07u) << 18 | (at(1) & 0x3Fu) << 12 | (at(2) & 0x3Fu) << 6 |
                   (at(3) & 0x3Fu);
    }
}

void AppendUtf16(std::u16string& text, char32_t point) {
    if (point < 0x10000) {
        text += static_cast<char16_t>(point);
        return;
    }
    // For U+1F600: 0xF600 splits into 0xD83D and 0xDE00.
    point -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (point >> 10));
    text += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
}

void AppendUtf8(std::string& bytes, char32_t point) {
    const auto byte = [&](char32_t value) { bytes += static_cast<char>(value); };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        byte(0xC0 | point >> 6);
        byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | point >> 12);
        byte(0x80 | (point >> 6 & 0x3F));
        byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | point >> 18);
        byte(0x80 | (point >> 12 & 0x3F));
        byte(0x80 | (point >> 6 & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::u16string TextOfBytes(std::string_view bytes) {
    std::u16string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A length of 0 means no well-formed sequence starts here, so this one byte alone is
        // escaped.
        if (const std::size_t n = Utf8SequenceLength(bytes.substr(i)); n != 0) {
            AppendUtf16(text, Decoded(bytes.substr(i, n)));
            i += n;
            continue;
        }
        // Byte 0xFF becomes unit 0xDCFF.
        text += static_cast<char16_t>(EscapedByte + static_cast<unsigned char>(bytes[i]));
        ++i;
    }
    return text;
}

std::string BytesOfText(std::u16string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsEscapedByte(unit)) {
            bytes += static_cast<char>(unit - EscapedByte);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            bytes += '?';
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace worm
