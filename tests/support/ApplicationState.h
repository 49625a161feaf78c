#pragma once

// What a Qt test may change for the whole application, which every later test
// of the same process inherits: they all share one QApplication.

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <string>

namespace worm::testing {

// The application's look as it stands: its font, palette, style and style sheet.
struct ApplicationLook {
    QFont font = QApplication::font();
    QPalette palette = QApplication::palette();
    QString style = QApplication::style()->name();
    QString styleSheet = qApp->styleSheet();

    // What differs in `now`, in words; "" when nothing does.
    std::string changedIn(const ApplicationLook& now) const {
        std::string what;
        const auto note = [&what](bool differs, const char* name) {
            if (differs) what += what.empty() ? name : std::string(", ") + name;
        };
        note(font != now.font, "font");
        note(palette != now.palette, "palette");
        note(style != now.style, "style");
        note(styleSheet != now.styleSheet, "style sheet");
        return what;
    }
    void restore() const {
        QApplication::setFont(font);
        QApplication::setPalette(palette);
        if (QApplication::style()->name() != style) QApplication::setStyle(style);
        qApp->setStyleSheet(styleSheet);
    }
};

// Puts the application's look back when the scope ends, however it ends: an
// ASSERT returns from the middle of a test.
class KeepApplicationLook {
public:
    KeepApplicationLook() = default;
    KeepApplicationLook(const KeepApplicationLook&) = delete;
    KeepApplicationLook& operator=(const KeepApplicationLook&) = delete;
    ~KeepApplicationLook() { saved_.restore(); }

private:
    ApplicationLook saved_;
};

// The top-level windows still shown: a box left open answers the next test's
// search for the game-over box.
inline std::string ShownTopLevels() {
    std::string shown;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown += (shown.empty() ? "" : ", ") + std::string(w->metaObject()->className()) +
                     " \"" + w->windowTitle().toStdString() + "\"";
    return shown;
}

}  // namespace worm::testing
