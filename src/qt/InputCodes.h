#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace worm {

// Qt's key to the game's key code (keys/KeyCodes.h); 0 for a key the
// game has no code for.
int16_t GameKeyCode(const QKeyEvent& event);

// Qt's mouse button and modifiers to the game's Button and Shift values.
int16_t GameButton(Qt::MouseButton button);
int16_t GameShift(Qt::KeyboardModifiers modifiers);

}  // namespace worm
