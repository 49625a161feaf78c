#include "web/KeyNames.h"

#include <algorithm>
#include <limits>

#include "keys/KeyCodes.h"

namespace worm {

namespace {

// The browser's names of the keys that have a code of their own.
struct NamedKey {
    std::string_view name;
    int16_t code;
};

constexpr NamedKey NamedKeys[] = {
    {"Backspace", Key::Backspace}, {"Tab", Key::Tab},           {"Enter", Key::Enter},
    {"Shift", Key::Shift},         {"Control", Key::Control},   {"Alt", Key::Alt},
    {"Pause", Key::Pause},         {"Escape", Key::Esc},        {" ", Key::Space},
    {"PageUp", Key::PageUp},       {"PageDown", Key::PageDown}, {"End", Key::End},
    {"Home", Key::Home},           {"ArrowLeft", Key::Left},    {"ArrowUp", Key::Up},
    {"ArrowRight", Key::Right},    {"ArrowDown", Key::Down},    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int16_t GameKeyCode(std::string_view key, std::string_view code, int legacyCode) {
    for (const NamedKey& named : NamedKeys)
        if (named.name == key) return named.code;
    // Letters and digits by their place on the keyboard, whatever the
    // layout prints on them, as the desktop's key codes have them.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Key::Letter(code[3]);
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && IsDigit(code[5]))
        return Key::Digit(code[5] - '0');
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
        std::all_of(key.begin() + 1, key.end(), IsDigit)) {
        const int n = key.size() == 2 ? key[1] - '0' : (key[1] - '0') * 10 + (key[2] - '0');
        if (n >= 1 && n <= 24) return Key::Function(n);
    }
    // Anything else keeps the browser's code, kept clear of the codes the
    // game acts on.
    const auto legacy =
        static_cast<int16_t>(std::clamp(legacyCode, 0, int{std::numeric_limits<int16_t>::max()}));
    return Key::ActedOn(legacy) ? 0 : legacy;
}

}  // namespace worm
