#include "qt/InputCodes.h"

#include <QKeyEvent>
#include <algorithm>
#include <limits>

#include "platform/KeyCodes.h"

namespace worm {

int16_t GameKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_Tab:
            return Key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Shift:
            return Key::Shift;
        case Qt::Key_Control:
            return Key::Control;
        case Qt::Key_Alt:
            return Key::Alt;
        case Qt::Key_Pause:
            return Key::Pause;
        case Qt::Key_Escape:
            return Key::Esc;
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_PageUp:
            return Key::PageUp;
        case Qt::Key_PageDown:
            return Key::PageDown;
        case Qt::Key_End:
            return Key::End;
        case Qt::Key_Home:
            return Key::Home;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_Insert:
            return Key::Insert;
        case Qt::Key_Delete:
            return Key::Delete;
        default:
            break;
    }
    // Qt's codes for digits and letters are their characters', letters upper case.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<int16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return Key::Function(1 + key - Qt::Key_F1);
    // Anything else keeps the platform's code, kept clear of the codes the
    // game acts on (on X11 "%" would otherwise read as the left arrow).
    const auto native = static_cast<int16_t>(
        std::min<quint32>(event.nativeVirtualKey(), std::numeric_limits<int16_t>::max()));
    switch (native) {
        case Key::Pause:
        case Key::Esc:
        case Key::Space:
        case Key::Left:
        case Key::Up:
        case Key::Right:
        case Key::Down:
            return 0;
        default:
            return native;
    }
}

int16_t GameButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int16_t GameShift(Qt::KeyboardModifiers modifiers) {
    return static_cast<int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) |
                                (modifiers & Qt::ControlModifier ? 2 : 0) |
                                (modifiers & Qt::AltModifier ? 4 : 0));
}

}  // namespace worm
