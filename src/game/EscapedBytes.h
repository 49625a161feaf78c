#pragma once

#include <string>
#include <string_view>

namespace worm {

// Bytes as UTF-16 text and back, losing none. On Unix a file name or an
// argument is bytes, not always UTF-8: well-formed UTF-8 reads as the text it
// is, and each byte that is no part of it stands for itself as a lone low
// surrogate (U+DC80 to U+DCFF), which well-formed UTF-8 never yields. So
// BytesOfText(TextOfBytes(b)) == b for any bytes b, and the file opens.
std::u16string TextOfBytes(std::string_view bytes);
// A lone surrogate that stands for no byte has no bytes: it is written "?",
// as Qt writes it in UTF-8.
std::string BytesOfText(std::u16string_view text);

}  // namespace worm
