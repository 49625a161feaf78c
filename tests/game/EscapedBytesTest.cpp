#include <gtest/gtest.h>

#include <string>

#include "game/EscapedBytes.h"

namespace worm::testing {
namespace {

// Linux file names are bytes: well-formed UTF-8 reads as the text it is,
// each other byte as a lone low surrogate of its own, and every byte comes
// back.
TEST(EscapedBytes, TextKeepsEveryByte) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"levels.txt", u"levels.txt"},
        {"Уровни.txt", u"Уровни.txt"},
        {"\xF0\x9F\x82\x80", u"\U0001F080"},  // its low surrogate is DC80
        {"ok\xFFname.txt", u"ok\xDCFFname.txt"},
        {"\x80", u"\xDC80"},
        {"a\xFF\xD0\xB1\xFE", u"a\xDCFF\u0431\xDCFE"},
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // an overlong '/'
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},            // a surrogate
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // past U+10FFFF
        {"\xE2\x82", u"\xDCE2\xDC82"},                      // cut short
        {"\xE2\x82.txt", u"\xDCE2\xDC82.txt"},
        {"\xE2\x82\xAC\xDF\xBF", u"\u20AC\u07FF"},
    };
    for (const auto& c : cases) {
        const std::u16string text = TextOfBytes(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes;
        EXPECT_EQ(BytesOfText(text), c.bytes) << c.bytes;
    }
}

// Text that no bytes gave, as Qt's UTF-8 writes it: a lone surrogate that
// stands for no byte has none.
TEST(EscapedBytes, ALoneSurrogateOfNoByteIsAQuestionMark) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"\xD800", "?"},        {u"a\xD83C", "a?"},
        {u"\xDC00x", "?x"},                                              // below the bytes' range
        {u"\xD83C\xD83C", "??"}, {u"\xD83C\xDC80", "\xF0\x9F\x82\x80"},  // a pair, not a byte
    };
    for (const auto& c : cases) EXPECT_EQ(BytesOfText(c.text), c.bytes);
}

}  // namespace
}  // namespace worm::testing
