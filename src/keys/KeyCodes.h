#pragma once

#include <cstdint>

namespace worm {

// The key codes the window hands to Form_KeyDown. The rules name a direction
// by its arrow's code, so these sit below the rules and the seam alike and
// include nothing but the standard library.
namespace Key {

constexpr int16_t Backspace = 8;
constexpr int16_t Tab = 9;
constexpr int16_t Enter = 13;
constexpr int16_t Shift = 16;
constexpr int16_t Control = 17;
constexpr int16_t Alt = 18;
constexpr int16_t Pause = 19;
constexpr int16_t Esc = 27;
constexpr int16_t Space = 32;
constexpr int16_t PageUp = 33;
constexpr int16_t PageDown = 34;
constexpr int16_t End = 35;
constexpr int16_t Home = 36;
constexpr int16_t Left = 37;
constexpr int16_t Up = 38;
constexpr int16_t Right = 39;
constexpr int16_t Down = 40;
constexpr int16_t Insert = 45;
constexpr int16_t Delete = 46;

// Digits and letters are their characters' codes, letters upper case.
constexpr int16_t Digit(int d) { return static_cast<int16_t>('0' + d); }
constexpr int16_t Letter(char upper) { return static_cast<int16_t>(upper); }
// F1 is 112, F24 is 135.
constexpr int16_t Function(int n) { return static_cast<int16_t>(111 + n); }

// Whether Form_KeyDown acts on a code: the arrows steer, Pause and Space
// pause, Esc closes, and Enter starts a game the editor was held open for
// (--edit). Every other code only resumes a paused game. The window keeps
// other keys' platform codes off these.
constexpr bool ActedOn(int16_t code) {
    switch (code) {
        case Enter:
        case Pause:
        case Esc:
        case Space:
        case Left:
        case Up:
        case Right:
        case Down:
            return true;
        default:
            return false;
    }
}

}  // namespace Key

}  // namespace worm
