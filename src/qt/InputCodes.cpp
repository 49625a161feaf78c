#include "qt/InputCodes.h"

#include <QKeyEvent>
#include <algorithm>
#include <limits>

#include "keys/KeyCodes.h"

namespace worm {

namespace {

// Qt's keys that have a code of their own.
struct NamedKey {
    int qt;
    int16_t code;
};

constexpr NamedKey NamedKeys[] = {
    {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Tab, Key::Tab},
    {Qt::Key_Return, Key::Enter},
    {Qt::Key_Enter, Key::Enter},
    {Qt::Key_Shift, Key::Shift},
    {Qt::Key_Control, Key::Control},
    {Qt::Key_Alt, Key::Alt},
    {Qt::Key_Pause, Key::Pause},
    {Qt::Key_Escape, Key::Esc},
    {Qt::Key_Space, Key::Space},
    {Qt::Key_PageUp, Key::PageUp},
    {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_End, Key::End},
    {Qt::Key_Home, Key::Home},
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Delete, Key::Delete},
};

}  // namespace

int16_t GameKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    for (const NamedKey& named : NamedKeys)
        if (named.qt == key) return named.code;
    // Qt's codes for digits and letters are their characters', letters upper case.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<int16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return Key::Function(1 + key - Qt::Key_F1);
    // Anything else keeps the platform's code, kept clear of the codes the
    // game acts on (on X11 "%" would otherwise read as the left arrow).
    const auto native = static_cast<int16_t>(
        std::min<quint32>(event.nativeVirtualKey(), std::numeric_limits<int16_t>::max()));
    return Key::ActedOn(native) ? 0 : native;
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
