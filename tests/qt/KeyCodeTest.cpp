/*
 * Builds a Qt key press from each case's key, modifiers and native key symbol, hands it to
 * GameKeyCode and compares the game code that comes back. Each case is one test instance, named
 * after its case in both the test list and failure output. The cases cover letters, digits,
 * function keys, arrows and editing keys with and without the keypad modifier. They also cover
 * native codes that must not pass for keys the game acts on, and native codes too large for the
 * game's 16-bit code.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <cstdint>
#include <ostream>
#include <string>

#include "keys/KeyCodes.h"
#include "qt/InputCodes.h"

namespace worm::testing {
namespace {

// One key press and the game code it must give.
struct KeyCase {
    const char* name;
    // The Qt key, which decides the code for every key the game names.
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The X11 key symbol the event carries, the code kept for keys Qt names none the game knows.
    quint32 nativeVirtualKey;
    // The expected game code: 0 where a native code would read as an arrow, Space, Esc, Pause or
    // Enter; 32767, the int16_t maximum, where the native code is larger than it.
    int16_t code;
};
// Lets gtest print a failing case by its name rather than its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Native codes are X11 key symbols here, as the real window gets them.
const KeyCase keyCases[] = {
    {"LetterA", Qt::Key_A, Qt::NoModifier, 0x61, Key::Letter('A')},
    {"LetterZShifted", Qt::Key_Z, Qt::ShiftModifier, 0x5a, Key::Letter('Z')},
    {"Digit0", Qt::Key_0, Qt::NoModifier, 0x30, Key::Digit(0)},
    {"Digit9OnTheKeypad", Qt::Key_9, Qt::KeypadModifier, 0xffb9, Key::Digit(9)},
    {"F1", Qt::Key_F1, Qt::NoModifier, 0xffbe, Key::Function(1)},
    {"F12", Qt::Key_F12, Qt::NoModifier, 0xffc9, Key::Function(12)},
    {"F24", Qt::Key_F24, Qt::NoModifier, 0xffd5, Key::Function(24)},
    {"Pause", Qt::Key_Pause, Qt::NoModifier, 0xff13, Key::Pause},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, 0xff1b, Key::Esc},
    {"Space", Qt::Key_Space, Qt::NoModifier, 0x20, Key::Space},
    {"Left", Qt::Key_Left, Qt::NoModifier, 0xff51, Key::Left},
    {"Up", Qt::Key_Up, Qt::NoModifier, 0xff52, Key::Up},
    {"Right", Qt::Key_Right, Qt::NoModifier, 0xff53, Key::Right},
    {"Down", Qt::Key_Down, Qt::NoModifier, 0xff54, Key::Down},
    {"KeypadLeft", Qt::Key_Left, Qt::KeypadModifier, 0xff96, Key::Left},
    {"KeypadUp", Qt::Key_Up, Qt::KeypadModifier, 0xff97, Key::Up},
    {"KeypadRight", Qt::Key_Right, Qt::KeypadModifier, 0xff98, Key::Right},
    {"KeypadDown", Qt::Key_Down, Qt::KeypadModifier, 0xff99, Key::Down},
    {"Return", Qt::Key_Return, Qt::NoModifier, 0xff0d, Key::Enter},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 0xff8d, Key::Enter},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0xff08, Key::Backspace},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, 0xff09, Key::Tab},
    {"Shift", Qt::Key_Shift, Qt::ShiftModifier, 0xffe1, Key::Shift},
    {"Control", Qt::Key_Control, Qt::ControlModifier, 0xffe3, Key::Control},
    {"Alt", Qt::Key_Alt, Qt::AltModifier, 0xffe9, Key::Alt},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 0xff55, Key::PageUp},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 0xff56, Key::PageDown},
    {"End", Qt::Key_End, Qt::NoModifier, 0xff57, Key::End},
    {"Home", Qt::Key_Home, Qt::NoModifier, 0xff50, Key::Home},
    {"Insert", Qt::Key_Insert, Qt::NoModifier, 0xff63, Key::Insert},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, 0xffff, Key::Delete},
    // Any other key keeps its native code, unless that code would read as a
    // key the game acts on: "%" is key symbol 37, the left arrow's code.
    {"PercentIsNotLeft", Qt::Key_Percent, Qt::ShiftModifier, 37, 0},
    {"AmpersandIsNotUp", Qt::Key_Ampersand, Qt::ShiftModifier, 38, 0},
    {"ApostropheIsNotRight", Qt::Key_Apostrophe, Qt::NoModifier, 39, 0},
    {"ParenthesisIsNotDown", Qt::Key_ParenLeft, Qt::ShiftModifier, 40, 0},
    {"NativeSpaceIsNotSpace", Qt::Key_unknown, Qt::NoModifier, 32, 0},
    {"NativeEscIsNotEsc", Qt::Key_unknown, Qt::NoModifier, 27, 0},
    {"NativePauseIsNotPause", Qt::Key_unknown, Qt::NoModifier, 19, 0},
    // Enter starts a game the editor was held open for.
    {"NativeEnterIsNotEnter", Qt::Key_unknown, Qt::NoModifier, 13, 0},
    {"CommaKeepsItsCode", Qt::Key_Comma, Qt::NoModifier, 44, 44},
    {"NativeCodeNextToTheArrows", Qt::Key_QuoteDbl, Qt::ShiftModifier, 34, 34},
    {"LargeNativeCodeStopsAtTheLimit", Qt::Key_unknown, Qt::NoModifier, 0x1008ff13, 32767},
};

class KeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeTest, MapsQtKeysToTheGamesCodes) {
    const KeyCase& c = GetParam();
    // The scan code and native modifiers are 0, so only the Qt key, the modifiers and the native
    // key symbol can decide the code.
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, 0, c.nativeVirtualKey, 0);
    EXPECT_EQ(GameKeyCode(event), c.code);
}

// The generator names each instance after its case, so every name in keyCases must be a distinct
// valid test name.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeTest, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worm::testing
