#include "qt/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include "keys/KeyCodes.h"
#include "qt/FormWidget.h"
#include "qt/InputCodes.h"
#include "qt/QtWindow.h"

namespace worm {

KeyPreview::KeyPreview(QtWindow& owner)
    : owner_(owner), xRepeats_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // Every key event meets the window handle first.
    if (watched != owner_.widget().windowHandle()) return QObject::eventFilter(watched, event);
    FormEvents* handlers = owner_.handlers();
    if (event->type() == QEvent::KeyPress && handlers != nullptr && !owner_.closed()) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        const int16_t code = GameKeyCode(key);
        // A shaded window keeps the keyboard focus where openbox and fluxbox
        // roll it up, so keys typed while it is out of sight were meant for
        // something else: they neither resume the game nor reach a control.
        // Esc still ends it, as a player who cannot see it expects.
        if (owner_.outOfSight() && code != Key::Esc) return true;
        // A held Space or Pause is one press: the repeats would toggle the
        // pause on and off and let the worm creep on.
        const bool repeatedToggle = IsRepeat(key) && (code == Key::Space || code == Key::Pause);
        if (!repeatedToggle) handlers->Form_KeyDown(code, GameShift(key.modifiers()));
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        lastRelease_ = {key.key(), key.timestamp()};
    }
    return QObject::eventFilter(watched, event);
}

bool KeyPreview::IsRepeat(const QKeyEvent& press) const {
    // An X server repeats a held key as a release and a press at the same
    // moment, which Qt 6.4's xcb platform does not mark as a repeat.
    return press.isAutoRepeat() ||
           (xRepeats_ && press.timestamp() != 0 && lastRelease_.key == press.key() &&
            lastRelease_.timestamp == press.timestamp());
}

}  // namespace worm
