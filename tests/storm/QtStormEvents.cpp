#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "rules/Numbers.h"
#include "rules/Step.h"
#include "storm/QtRun.h"
#include "support/Autopilot.h"
#include "support/Game.h"

namespace worm::testing::qtstorm {

namespace {

// Mouse events' times, in ms: far enough apart that Qt makes no double clicks
// of them, and never back, not even from one round to the next.
// Qt takes them as an int; a million events' worth wraps round, harmlessly.
unsigned timestamps = 0;
int NextTimestamp() { return static_cast<int>((timestamps += 1000) & 0x7FFFFFFF); }

}  // namespace

// ---- Sending through Qt's routes ------------------------------------------

void QtRun::key(QWindow* target, bool toMain, QEvent::Type type, const QtKey& k,
                Qt::KeyboardModifiers mods, bool repeat) {
    // Every press of the game's window that Qt lets through reaches the game
    // once, whichever control has the focus; but a held Space or Pause is one
    // press, whose repeats the game never sees.
    const bool heldToggle = repeat && (k.key == Qt::Key_Space || k.key == Qt::Key_Pause);
    const bool counts = type == QEvent::KeyPress && toMain && open() && !heldToggle;
    if (type == QEvent::KeyPress) ++f_.keyPresses;
    qt_handleKeyEvent(target, type, k.key, mods, QString::fromLatin1(k.text), repeat, 1);
    if (counts) ++keyDownsExpected_;
}

void QtRun::mouse(QEvent::Type type, Qt::MouseButton button, QPointF at) {
    QWindow* w = handle();
    const bool reaches = open();
    const bool press = type == QEvent::MouseButtonPress;
    if (press) {
        ++f_.mousePresses;
        // Qt takes a press as the first when no other button is held.
        const bool first = (held_ & ~Qt::MouseButtons(button)) == Qt::NoButton;
        const QWidget* child = widget().childAt(at.toPoint());
        const QWidget* under = child != nullptr ? child : &widget();
        // A press that closes a popup menu (the text box has one) goes to
        // the menu, and the buttons pressed after it go where Qt finds.
        const bool popup = QApplication::activePopupWidget() != nullptr;
        if (first) downOn_ = reaches && !popup ? std::optional(under) : std::nullopt;
        // The first button goes to what is under the pointer, and the rest
        // follow it. A control passes on what it does not take (a button
        // takes only the left one), so a press there may reach the game, once.
        const std::optional<const QWidget*> to = first ? std::optional(under) : downOn_;
        if (reaches && !popup && to == &widget())
            mouseDownsExpected_.exactly();
        else if (reaches)
            mouseDownsExpected_.perhaps();
        held_ |= button;
    } else if (type == QEvent::MouseButtonRelease) {
        held_ &= ~Qt::MouseButtons(button);
    }
    // Far enough apart that Qt makes no double clicks of them.
    qt_handleMouseEvent(w, at, w->mapToGlobal(at), held_,
                        type == QEvent::MouseMove ? Qt::NoButton : button, type, Qt::NoModifier,
                        NextTimestamp());
    if (held_ == Qt::NoButton) downOn_.reset();
}

// ---- Choosing events ------------------------------------------------------

QPointF QtRun::inside(const QWidget& w) {
    const QRect g = w.geometry();
    return QPointF(g.x() + dice_.uniform(0, g.width() - 1),
                   g.y() + dice_.uniform(0, g.height() - 1));
}

QPointF QtRun::somewhere() {
    const int w = widget().width(), h = widget().height();
    const int pick = dice_.uniform(0, 99);
    if (pick < 12 && !widget().command1.isHidden()) return inside(widget().command1);
    if (pick < 24 && widget().text1 && !widget().text1->isHidden()) return inside(*widget().text1);
    if (pick < 80) return QPointF(dice_.real() * w, dice_.real() * h);
    if (pick < 92)
        return QPointF(-2000 + dice_.real() * (w + 4000), -2000 + dice_.real() * (h + 4000));
    static constexpr int Edges[] = {0, -1, 32767, -32768};
    const auto edge = [&](int extent) {
        const int e = dice_.uniform(0, 5);
        return e < 4 ? Edges[e] : e == 4 ? extent - 1 : extent;
    };
    return QPointF(edge(w), edge(h));
}

QtRun::Action QtRun::keyEvent(QWindow* target, bool toMain) {
    QtKey k;
    const int pick = dice_.uniform(0, 99);
    if (pick < 38) {
        k = dice_.pick(Arrows);
    } else if (pick < 53) {
        k = dice_.chance(0.5) ? QtKey{Qt::Key_Space, " "} : QtKey{Qt::Key_Pause, ""};
    } else if (pick < 70) {
        static constexpr const char* Letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                  "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                  "s", "t", "u", "v", "w", "x", "y", "z"};
        const int i = dice_.uniform(0, 25);
        k = {static_cast<Qt::Key>(Qt::Key_A + i), Letters[i]};
    } else if (pick < 78) {
        static constexpr const char* Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        const int i = dice_.uniform(0, 9);
        k = {static_cast<Qt::Key>(Qt::Key_0 + i), Digits[i]};
    } else {
        k = dice_.pick(Others);
    }
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (dice_.chance(0.1)) {
        static constexpr Qt::KeyboardModifier Mods[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                        Qt::AltModifier};
        mods = dice_.pick(Mods);
    }
    // A paste, into the text box when it has the focus.
    if (dice_.chance(0.03)) k = {Qt::Key_V, "\x16"}, mods = Qt::ControlModifier;
    const int repeats = dice_.chance(0.1) ? dice_.uniform(1, 30) : 0;
    Action a;
    a.what = (toMain ? "" : "to the box: ") + QKeySequence(k.key | mods).toString().toStdString() +
             (repeats > 0 ? " held, " + std::to_string(repeats) + " repeats" : "");
    a.toggles = k.key == Qt::Key_Space || k.key == Qt::Key_Pause;
    a.send = [this, target, toMain, k, mods, repeats] {
        key(target, toMain, QEvent::KeyPress, k, mods, false);
        // Auto-repeat as X11 sends it: a release and a press, both marked.
        for (int i = 0; i < repeats; ++i) {
            key(target, toMain, QEvent::KeyRelease, k, mods, true);
            key(target, toMain, QEvent::KeyPress, k, mods, true);
        }
        key(target, toMain, QEvent::KeyRelease, k, mods, false);
    };
    return a;
}

QtRun::Action QtRun::mouseEvent(int kind) {
    static constexpr Qt::MouseButton Buttons[] = {Qt::LeftButton,   Qt::LeftButton,
                                                  Qt::LeftButton,   Qt::RightButton,
                                                  Qt::MiddleButton, Qt::BackButton};
    const Qt::MouseButton button = dice_.pick(Buttons);
    const QPointF at = somewhere();
    std::ostringstream s;
    s << "button " << static_cast<int>(button) << " at " << at.x() << "," << at.y();
    Action a;
    switch (kind) {
        case 0:
            a.what = "click, " + s.str();
            a.send = [this, button, at] {
                mouse(QEvent::MouseButtonPress, button, at);
                mouse(QEvent::MouseButtonRelease, button, at);
            };
            break;
        case 1:
            a.what = "press, " + s.str();
            a.send = [this, button, at] { mouse(QEvent::MouseButtonPress, button, at); };
            break;
        case 2:
            a.what = "release, " + s.str();
            a.send = [this, button, at] { mouse(QEvent::MouseButtonRelease, button, at); };
            break;
        default: {
            const QPointF to = somewhere();
            a.what =
                "drag, " + s.str() + " to " + std::to_string(to.x()) + "," + std::to_string(to.y());
            a.send = [this, button, at, to] {
                mouse(QEvent::MouseButtonPress, button, at);
                for (int i = 1; i <= 3; ++i)
                    mouse(QEvent::MouseMove, button, at + (to - at) * i / 3);
                mouse(QEvent::MouseButtonRelease, button, to);
            };
        }
    }
    return a;
}

QtRun::Action QtRun::resizeEvent() {
    Action a;
    const int w = dice_.chance(0.3) ? dice_.uniform(0, 3000) : dice_.uniform(580, 640);
    const int h = dice_.chance(0.3) ? dice_.uniform(0, 3000) : dice_.uniform(400, 470);
    switch (dice_.uniform(0, 4)) {
        case 0:
            a.what = "resize the widget to " + std::to_string(w) + "x" + std::to_string(h);
            a.send = [this, w, h] { widget().resize(w, h); };
            break;
        case 1:
            // As the platform does it: the size hints do not stop this one.
            a.what = "resize the window to " + std::to_string(w) + "x" + std::to_string(h);
            a.send = [this, w, h] { handle()->resize(w, h); };
            break;
        case 2:
            a.what = "maximise";
            a.send = [this] { widget().setWindowState(Qt::WindowMaximized); };
            break;
        case 3:
            a.what = "fullscreen";
            a.send = [this] { widget().setWindowState(Qt::WindowFullScreen); };
            break;
        default:
            a.what = "maximise and fullscreen";
            a.send = [this] {
                widget().setWindowState(Qt::WindowMaximized | Qt::WindowFullScreen);
            };
    }
    return a;
}

QtRun::Action QtRun::closeEvent() {
    Action a;
    switch (dice_.uniform(0, 3)) {
        case 0:
            a.what = "close the widget";
            a.send = [this] { widget().close(); };
            break;
        case 1:
            a.what = "close the window";
            a.send = [this] { handle()->close(); };
            break;
        case 2:
            // What a termination signal does.
            a.what = "close all windows";
            a.send = [] { QApplication::closeAllWindows(); };
            break;
        default:
            a.what = "Esc";
            a.send = [this] {
                const QtKey esc{Qt::Key_Escape, "\x1b"};
                key(handle(), true, QEvent::KeyPress, esc, Qt::NoModifier, false);
                key(handle(), true, QEvent::KeyRelease, esc, Qt::NoModifier, false);
            };
    }
    return a;
}

// What another program leaves on the clipboard for a paste into the text box.
QtRun::Action QtRun::clipboardEvent() {
    static constexpr const char* What[] = {"nothing", "text", "an image", "another format"};
    const int kind = dice_.uniform(0, 3);
    Action a;
    a.what = std::string("the clipboard holds ") + What[kind];
    a.event = false;
    a.send = [kind] {
        auto* data = new QMimeData;
        if (kind == 1) data->setText("0110");
        if (kind == 2) data->setImageData(QImage(2, 2, QImage::Format_RGB32));
        if (kind == 3) data->setData("application/octet-stream", "0110");
        QGuiApplication::clipboard()->setMimeData(data);
    };
    return a;
}

QtRun::Action QtRun::clockJump() {
    Action a;
    const double by = dice_.chance(0.5) ? 3600 : -3600;
    a.what = by > 0 ? "the clock jumps an hour forward" : "the clock jumps an hour back";
    a.event = false;
    a.send = [this, by] {
        ++f_.clockJumps;
        clock.now = std::fmod(clock.now + by + Day, Day);
    };
    return a;
}

// Rests until the game's timer ticks, or a while longer than its interval.
QtRun::Action QtRun::awaitTick() {
    Action a;
    a.what = "rest until a tick";
    a.event = false;
    a.pause = form.Timer1.interval() + 50;
    a.send = [this] { awaitingTick_ = true; };
    return a;
}

QtRun::Action QtRun::wait(int ms) {
    Action a;
    a.what = "rest " + std::to_string(ms) + " ms";
    a.event = false;
    a.pause = ms;
    a.send = [] {};
    return a;
}

// Food where the head goes next, so that the next tick eats it; on the way to
// the round's wraps, a meal that ends the last map.
void QtRun::feedAndForce() {
    Module1& m = form.state;
    if (!CanFeedAhead(m)) return;
    const Cell ahead = NextHeadCell(m);
    if (ahead == Cell{m.FoodRow, m.FoodCol}) return;
    std::string what = "food ahead";
    if (wraps_ < targetWraps_ && m.Bonus % 110 != 109) {
        m.Bonus = Int16(m.Bonus / 110 * 110 + 109);
        m.LevelIndex = 10;
        what += ", Bonus " + std::to_string(m.Bonus) + " to wrap";
    } else if (dice_.chance(0.2) && m.Bonus % 10 != 9) {
        m.Bonus = Int16(m.Bonus / 10 * 10 + 9);
        what += ", Bonus " + std::to_string(m.Bonus) + " to change level";
    }
    PutFoodAhead(form);
    form.Shape2.setVisible(true);
    log_.note("  (" + what + ")");
}

QtRun::Action QtRun::outsideEvent() {
    Module1& m = form.state;
    if (--stretch_ <= 0) {
        steering_ = dice_.chance(autopilot_);
        stretch_ = steering_ ? dice_.uniform(20, 400) : dice_.uniform(5, 60);
    }
    const bool rushing = wraps_ < targetWraps_;
    if (dice_.chance(rushing ? 0.5 : steering_ ? feeding_ : feeding_ / 3)) feedAndForce();
    if (doomAt_ >= 0 && index_ >= doomAt_ && !rushing) {
        // Into a wall or the body, for the game-over box.
        for (const int16_t d : {Left, Up, Right, Down}) {
            if (d == Opposite(m.LastDirection) ||
                IsFree(m, NextCell(m, SegmentCell(m.Segments, 1), d)))
                continue;
            if (d == m.Direction && m.Paused == 0) break;
            Action a;
            const QtKey k = Arrows[d - Left];
            a.what = "steer into trouble: " + KeyName(k.key);
            a.send = [this, k] {
                key(handle(), true, QEvent::KeyPress, k, Qt::NoModifier, false);
                key(handle(), true, QEvent::KeyRelease, k, Qt::NoModifier, false);
            };
            return a;
        }
    } else if (steering_ || rushing) {
        // A key clears the pause too, which the rush to the wraps needs.
        const int16_t safe = SafeDirection(m);
        if (safe != m.Direction || (m.Paused != 0 && (rushing || dice_.chance(0.3)))) {
            Action a;
            const QtKey k = Arrows[safe - Left];
            a.what = "steer: " + KeyName(k.key);
            a.send = [this, k] {
                key(handle(), true, QEvent::KeyPress, k, Qt::NoModifier, false);
                key(handle(), true, QEvent::KeyRelease, k, Qt::NoModifier, false);
            };
            return a;
        }
    }
    // On the way to the round's wraps, time for the ticks that eat.
    if (rushing && m.Paused == 0 && form.Timer1.interval() > 0 && dice_.chance(0.7))
        return awaitTick();
    const int pick = dice_.uniform(0, 99);
    if (pick < 30) return keyEvent(handle(), true);
    if (pick < 40) return mouseEvent(0);
    if (pick < 45) return mouseEvent(1);
    if (pick < 50) return mouseEvent(2);
    if (pick < 53) return mouseEvent(3);
    if (pick < 56) return resizeEvent();
    if (pick < 58) return minimiseEvent();
    if (pick < 61) return restoreEvent();
    if (pick < 62 && dice_.chance(0.05)) return closeEvent();
    if (pick < 63 && dice_.chance(0.1)) return clockJump();
    if (pick < 64 && dice_.chance(0.2)) return clipboardEvent();
    // Rests in proportion to the interval, so that slow games tick too.
    if (pick < 69) return wait(dice_.uniform(0, std::max(1, form.Timer1.interval() / 25)));
    return wait(0);
}

QtRun::Action QtRun::minimiseEvent() {
    Action a;
    a.what = "minimise";
    a.minimises = true;
    a.send = [this] { widget().showMinimized(); };
    return a;
}

QtRun::Action QtRun::restoreEvent() {
    Action a;
    a.what = "restore";
    a.send = [this] { widget().showNormal(); };
    return a;
}

QtRun::Action QtRun::leftClick(std::string what, QPointF at) {
    Action a;
    a.what = std::move(what);
    a.send = [this, at] {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    };
    return a;
}

QtRun::Action QtRun::loadEvent(bool first) {
    const int pick = dice_.uniform(0, 99);
    if (first && pick < 10 && !widget().command1.isHidden()) {
        return leftClick("click Command1", inside(widget().command1));
    }
    if (first && pick < 45) {
        // The editor is live: clicks anywhere in a cell of its grid toggle its walls.
        const Module1& m = form.state;
        const Point p =
            dice_.inCell(m, dice_.uniform(0, m.FieldRows), dice_.uniform(0, m.FieldCols),
                         window.clientWidth(), window.clientHeight());
        const QPointF at(p.x, p.y);
        return leftClick("editor click at " + std::to_string(at.x()) + "," + std::to_string(at.y()),
                         at);
    }
    if (pick < 80) {
        const int kind = dice_.uniform(0, 9);
        if (kind < 5) return keyEvent(handle(), true);
        return mouseEvent(kind - 5);
    }
    if (pick < 82) return resizeEvent();
    if (pick < 84) return minimiseEvent();
    if (pick < 86) return restoreEvent();
    if (pick < 87 && dice_.chance(0.05)) return closeEvent();
    if (pick < 88) return dice_.chance(0.8) ? clockJump() : clipboardEvent();
    return wait(dice_.chance(0.7) ? 0 : dice_.uniform(1, 10));
}

// Closes the game-over box as a player would: its OK button, Return, Escape,
// Space on the focused OK, its close box, or a termination signal.
QtRun::Action QtRun::answerBox(int how) {
    Action a;
    switch (how) {
        case 0:
            a.what = "the box's OK clicked";
            a.send = [] {
                QMessageBox* b = box();
                QAbstractButton* ok = b->button(QMessageBox::Ok);
                QWindow* w = b->windowHandle();
                const QPointF at = ok->mapTo(b, ok->rect().center());
                qt_handleMouseEvent(w, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                    QEvent::MouseButtonPress, Qt::NoModifier, NextTimestamp());
                qt_handleMouseEvent(w, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                    QEvent::MouseButtonRelease, Qt::NoModifier, NextTimestamp());
            };
            break;
        case 1:
        case 2: {
            const QtKey k = how == 1 ? QtKey{Qt::Key_Return, "\r"} : QtKey{Qt::Key_Escape, "\x1b"};
            a.what = "the box gets " + KeyName(k.key);
            a.send = [this, k] {
                key(box()->windowHandle(), false, QEvent::KeyPress, k, Qt::NoModifier, false);
                if (box() != nullptr)
                    key(box()->windowHandle(), false, QEvent::KeyRelease, k, Qt::NoModifier, false);
            };
            break;
        }
        case 3:
            a.what = "the box's close box";
            a.send = [] { box()->windowHandle()->close(); };
            break;
        default:
            a.what = "close all windows, the box too";
            a.send = [] { QApplication::closeAllWindows(); };
    }
    return a;
}

QtRun::Action QtRun::boxEvent() {
    ++boxSteps_;
    // A watchdog: every box is answered in the end.
    const bool overdue = boxSteps_ > 200;
    const int pick = dice_.uniform(0, 99);
    if (overdue || pick < 20) {
        Action a = answerBox(dice_.uniform(0, 4));
        const std::string what = a.what;
        auto send = std::move(a.send);
        a.send = [this, what, send] {
            send();
            ++f_.boxAnswers;
            if (box() != nullptr) fail("the game-over box stayed open after " + what);
        };
        return a;
    }
    if (pick < 24 && !window.closed()) {
        // Left open, and the window closed behind it.
        Action a;
        const bool widgetClose = dice_.chance(0.5);
        a.what =
            widgetClose ? "beside the box: close the widget" : "beside the box: close the window";
        a.send = [this, widgetClose] {
            ++f_.closedBesideBox;
            if (widgetClose)
                widget().close();
            else
                handle()->close();
        };
        return a;
    }
    if (pick < 55) {
        // Keys that leave the box open: to it, or to the blocked game window.
        Action a = keyEvent(box()->windowHandle(), false);
        const bool toBox = dice_.chance(0.5);
        if (!toBox) a = keyEvent(handle(), true);
        if (toBox &&
            (a.what.find("Return") != std::string::npos ||
             a.what.find("Enter") != std::string::npos ||
             a.what.find("Space") != std::string::npos || a.what.find("Esc") != std::string::npos))
            return wait(0);
        return a;
    }
    if (pick < 75) return mouseEvent(dice_.uniform(0, 3));
    if (pick < 80) return resizeEvent();
    if (pick < 85) {
        Action a;
        a.what = dice_.chance(0.5) ? "minimise" : "restore";
        a.minimises = a.what == "minimise";
        a.send = [this, min = a.minimises] {
            if (min)
                widget().showMinimized();
            else
                widget().showNormal();
        };
        return a;
    }
    if (pick < 87) return clockJump();
    return wait(dice_.chance(0.7) ? 0 : dice_.uniform(1, 5));
}

QtRun::Action QtRun::choose(Where where) {
    switch (where) {
        case Where::Outside:
            return outsideEvent();
        case Where::FirstLoad:
            return loadEvent(true);
        case Where::LevelLoad:
            return loadEvent(false);
        case Where::Box:
            return boxEvent();
    }
    return wait(0);
}

}  // namespace worm::testing::qtstorm
