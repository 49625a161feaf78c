#include "storm/QtStorm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/qt/QtWindow.h"
#include "rules/Geometry.h"
#include "rules/Numbers.h"
#include "rules/Step.h"
#include "storm/Autopilot.h"
#include "storm/StormKit.h"
#include "support/Fakes.h"
#include "support/Game.h"

namespace worm::testing {

QtStormFigures& QtStormFigures::operator+=(const QtStormFigures& o) {
    game += o.game;
    ticks += o.ticks;
    ticksInHandlers += o.ticksInHandlers;
    keyPresses += o.keyPresses;
    mousePresses += o.mousePresses;
    pixelChecks += o.pixelChecks;
    clockJumps += o.clockJumps;
    boxAnswers += o.boxAnswers;
    closedBesideBox += o.closedBesideBox;
    for (size_t i = 0; i < roundsByWraps.size(); ++i) roundsByWraps[i] += o.roundsByWraps[i];
    lowestInterval = std::min(lowestInterval, o.lowestInterval);
    return *this;
}

namespace {

constexpr double Day = 24 * 3600.0;
// Mouse events' times, in ms: far enough apart that Qt makes no double clicks
// of them, and never back, not even from one round to the next.
int timestamp = 0;
// Screens are compared with the game every so many events outside a handler.
constexpr int PixelEvery = 40;

// A key as the platform hands it to Qt.
struct QtKey {
    Qt::Key key;
    const char* text;
};

constexpr QtKey Arrows[] = {
    {Qt::Key_Left, ""}, {Qt::Key_Up, ""}, {Qt::Key_Right, ""}, {Qt::Key_Down, ""}};
constexpr QtKey Others[] = {
    {Qt::Key_Return, "\r"},   {Qt::Key_Enter, "\r"},     {Qt::Key_Tab, "\t"},
    {Qt::Key_Backtab, ""},    {Qt::Key_Backspace, "\b"}, {Qt::Key_Delete, ""},
    {Qt::Key_Insert, ""},     {Qt::Key_Home, ""},        {Qt::Key_End, ""},
    {Qt::Key_PageUp, ""},     {Qt::Key_PageDown, ""},    {Qt::Key_Shift, ""},
    {Qt::Key_Control, ""},    {Qt::Key_Alt, ""},         {Qt::Key_Meta, ""},
    {Qt::Key_CapsLock, ""},   {Qt::Key_F1, ""},          {Qt::Key_F4, ""},
    {Qt::Key_F12, ""},        {Qt::Key_F24, ""},         {Qt::Key_Percent, "%"},
    {Qt::Key_Ampersand, "&"}, {Qt::Key_ParenLeft, "("},  {Qt::Key_Menu, ""},
    {Qt::Key_unknown, ""},    {Qt::Key_Print, ""},       {Qt::Key_ScrollLock, ""},
};

std::string KeyName(Qt::Key key) {
    const QString name = QKeySequence(key).toString();
    return name.isEmpty() ? "key " + std::to_string(static_cast<int>(key)) : name.toStdString();
}

std::string Hex(const QColor& c) { return c.name().toStdString(); }
QColor ToQColor(uint32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Deliveries the game should see: exactly `min` when the route is certain,
// up to `max` where Qt's choice of receiver is its own.
struct Expected {
    long min = 0;
    long max = 0;
    void exactly() { ++min, ++max; }
    void perhaps() { ++max; }
    bool holds(long n) const { return n >= min && n <= max; }
};

class QtRun final : public FormEvents {
public:
    QtRun(const QtStormOptions& options, QtStormFigures& figures);
    std::string go();

    // The window's events, on their way to the game.
    void Form_Resize() override;
    void Form_KeyDown(int16_t KeyCode, int16_t Shift) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float x, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float x, float Y) override;
    void Command1_Click() override;
    void Timer1_Timer() override;

private:
    enum class Where { Outside, FirstLoad, LevelLoad, Box };
    // An event: what it is, for the failure text, and how to send it.
    struct Action {
        std::string what;
        std::function<void()> send;
        bool event = true;     // sent to the window, rather than a pause or a clock jump
        bool toggles = false;  // a Space or Pause key: each delivery toggles the pause
        bool minimises = false;
        int pause = 0;  // ms the storm rests after it, while the event loop runs
    };
    struct Before {
        int16_t paused = 0;
        long keyDowns = 0;
        long mouseDowns = 0;
        bool minimised = false;
    };

    FormWidget& widget() { return window_.widget(); }
    QWindow* handle() { return widget().windowHandle(); }
    static QMessageBox* box() {
        return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    }
    Where where() const;
    bool open() const { return !window_.closed() && box() == nullptr; }

    void step();
    void schedule(int ms) {
        if (!finished_) driver_.start(ms);
    }
    void finish();
    void fail(const std::string& why);
    void watch(const char* what);
    Snapshot take() const { return Take(form_, window_.caption(), 0); }

    // Choosing events.
    Action choose(Where where);
    Action outsideEvent();
    Action loadEvent(bool first);
    Action boxEvent();
    Action answerBox(int how);
    Action keyEvent(QWindow* target, bool toMain);
    Action mouseEvent(int kind);
    Action resizeEvent();
    Action closeEvent();
    Action clockJump();
    Action wait(int ms);
    Action awaitTick();
    void feedAndForce();
    QPointF somewhere();
    QPointF inside(const QWidget& w);

    // Sending them through Qt's own routes.
    void key(QWindow* target, bool toMain, QEvent::Type type, const QtKey& k,
             Qt::KeyboardModifiers mods, bool repeat);
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at);

    // Checks after each event.
    void check(Where where, const Action& a, const Before& before);
    std::string checkCounts();
    std::string checkScene();
    std::string checkOutside(const Action& a, const Before& before);
    std::string checkLoading(bool first);
    std::string checkWindowMirrors();
    std::string checkPixels();
    std::string checkClosed();
    void checkTick(const Module1& before, Cell headBefore);

    const QtStormOptions& o_;
    QtStormFigures& f_;
    Dice dice_;
    Chronicle log_;
    FakeClock clock_;
    FakeRandom random_;
    QtWindow window_;
    Form1 form_;
    QTimer driver_;
    QEventLoop loop_;

    long index_ = 0;
    std::string failure_;
    bool finished_ = false;
    int depth_ = 0;  // ticks running
    bool inFirstLoad_ = false;
    bool awaitingTick_ = false;
    int sincePixels_ = 0;
    long boxSteps_ = 0;

    // What the window was sent, and what the game should have had of it.
    long keyDowns_ = 0;
    long keyDownsExpected_ = 0;
    long mouseDowns_ = 0;
    Expected mouseDownsExpected_;
    long clicks_ = 0;
    Qt::MouseButtons held_ = Qt::NoButton;
    std::optional<const QWidget*> downOn_;  // where the first held button went down, if known

    // The game's course.
    int captionBonus_ = 0;  // the Bonus the caption showed after the last meal
    int wraps_ = 0;
    bool gameOver_ = false;
    bool closedInLoad_ = false;
    std::optional<Snapshot> atClose_;

    // The round's temper.
    double autopilot_ = 0.9;
    double feeding_ = 0.1;
    int targetWraps_ = 0;
    long doomAt_ = -1;  // from this event on, the autopilot steers into trouble
    bool steering_ = true;
    int stretch_ = 0;
};

QtRun::QtRun(const QtStormOptions& options, QtStormFigures& figures)
    : o_(options),
      f_(figures),
      dice_(options.seed),
      random_(options.seed),
      form_(window_, clock_, random_) {
    // The window hands its events to this run, which passes them on.
    window_.attach(window_.scene(), *this);
    driver_.setSingleShot(true);
    QObject::connect(&driver_, &QTimer::timeout, [this] { step(); });
}

QtRun::Where QtRun::where() const {
    if (box() != nullptr) return Where::Box;
    if (form_.loading()) return inFirstLoad_ ? Where::FirstLoad : Where::LevelLoad;
    return Where::Outside;
}

void QtRun::fail(const std::string& why) {
    if (!failure_.empty()) return;
    ++f_.game.failures;
    failure_ = log_.failure(o_.seed, index_, why,
                            "WORM_QTSTORM_SEED=" + std::to_string(o_.seed) +
                                " WORM_QTSTORM_EVENTS=" + std::to_string(o_.maxEvents) +
                                " WORM_QTSTORM_TRACE=1 (the events replay exactly; the ticks "
                                "fall where the real clock puts them)");
}

void QtRun::watch(const char* what) {
    if (window_.closed()) fail(std::string(what) + " reached the game after its window closed");
}

// ---- The window's events on their way to the game --------------------------

void QtRun::Form_Resize() {
    watch("a resize");
    form_.Form_Resize();
}

void QtRun::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
    watch("a key-down");
    ++keyDowns_;
    form_.Form_KeyDown(KeyCode, Shift);
}

void QtRun::Form_MouseDown(int16_t Button, int16_t Shift, float x, float Y) {
    watch("a mouse press");
    ++mouseDowns_;
    form_.Form_MouseDown(Button, Shift, x, Y);
}

void QtRun::Form_MouseUp(int16_t Button, int16_t Shift, float x, float Y) {
    watch("a mouse release");
    form_.Form_MouseUp(Button, Shift, x, Y);
}

void QtRun::Command1_Click() {
    watch("a click of Command1");
    if (!form_.Command1.visible()) fail("Command1 was clicked while hidden");
    ++clicks_;
    form_.Command1_Click();
}

void QtRun::Timer1_Timer() {
    watch("a tick");
    // Paused, the timer sleeps rather than ticking for nothing.
    if (form_.state.Paused != 0) fail("the timer ticked while the game was paused");
    if (depth_ > 0 || form_.loading()) {
        // Inside a load: the game must drop it.
        ++f_.ticksInHandlers;
        log_.note("  (a tick inside a load)");
        const Snapshot before = take();
        ++depth_;
        form_.Timer1_Timer();
        --depth_;
        if (take() != before) fail("a tick ran inside a load");
        return;
    }
    ++f_.ticks;
    log_.note("  (tick)");
    if (o_.trace) std::printf("      tick\n");
    const Module1 before = form_.state;
    const Cell headBefore = SegmentCell(before.Segments, 1);
    ++depth_;
    form_.Timer1_Timer();
    --depth_;
    checkTick(before, headBefore);
    if (std::exchange(awaitingTick_, false)) schedule(0);
}

void QtRun::checkTick(const Module1& before, Cell headBefore) {
    // Game over, or closed inside its level change: judged when the round ends.
    if (window_.closed() || !failure_.empty()) return;
    const Module1& m = form_.state;
    std::string why;
    if (before.Bonus / 10 != m.Bonus / 10) {
        ++f_.game.levelChanges;
        if (m.LevelIndex == 0) ++f_.game.wraps, ++wraps_;
        why = CheckNewLevel(form_);
    } else if (m.LastDirection != m.Direction) {
        why = "LastDirection differs from the direction applied";
    } else if (SegmentCell(m.Segments, 1) != NextCell(m, headBefore, m.LastDirection)) {
        why = "the head did not move one cell";
    } else if (m.Bonus != before.Bonus && m.Bonus != before.Bonus + 1) {
        why = "Bonus jumped";
    } else if (m.Segments.n() != before.Segments.n() + (m.Bonus - before.Bonus)) {
        why = "the worm grew without eating";
    }
    if (why.empty() && m.Bonus != before.Bonus) {
        captionBonus_ = m.Bonus;
        f_.game.maxBonus = std::max<int>(f_.game.maxBonus, m.Bonus);
        const std::string caption = "Worm. Bonus=" + std::to_string(m.Bonus);
        if (widget().windowTitle().toStdString() != caption)
            why = "the caption reads \"" + widget().windowTitle().toStdString() +
                  "\" after a meal, Bonus " + std::to_string(m.Bonus);
    }
    if (!why.empty()) fail(why);
}

// ---- Sending through Qt's routes ------------------------------------------

void QtRun::key(QWindow* target, bool toMain, QEvent::Type type, const QtKey& k,
                Qt::KeyboardModifiers mods, bool repeat) {
    // Every press of the game's window that Qt lets through reaches the game
    // once, whichever control has the focus.
    const bool counts = type == QEvent::KeyPress && toMain && open();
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
        if (first) downOn_ = reaches ? std::optional(under) : std::nullopt;
        // The first button goes to what is under the pointer, and the rest
        // follow it. A control passes on what it does not take (a button
        // takes only the left one), so a press there may reach the game, once;
        // so may one that closes a popup menu (the text box has one).
        const std::optional<const QWidget*> to = first ? std::optional(under) : downOn_;
        if (reaches && to == &widget() && QApplication::activePopupWidget() == nullptr)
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
                        timestamp += 1000);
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
    const int repeats = dice_.chance(0.1) ? dice_.uniform(1, 30) : 0;
    Action a;
    a.what = (toMain ? "" : "to the box: ") + KeyName(k.key) +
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

QtRun::Action QtRun::clockJump() {
    Action a;
    const double by = dice_.chance(0.5) ? 3600 : -3600;
    a.what = by > 0 ? "the clock jumps an hour forward" : "the clock jumps an hour back";
    a.event = false;
    a.send = [this, by] {
        ++f_.clockJumps;
        clock_.now = std::fmod(clock_.now + by + Day, Day);
    };
    return a;
}

// Rests until the game's timer ticks, or a while longer than its interval.
QtRun::Action QtRun::awaitTick() {
    Action a;
    a.what = "rest until a tick";
    a.event = false;
    a.pause = form_.Timer1.interval() + 50;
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
    Module1& m = form_.state;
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
    PutFood(form_, ahead.row, ahead.col);
    form_.Shape2.setVisible(true);
    log_.note("  (" + what + ")");
}

QtRun::Action QtRun::outsideEvent() {
    Module1& m = form_.state;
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
    if (rushing && m.Paused == 0 && form_.Timer1.interval() > 0 && dice_.chance(0.7))
        return awaitTick();
    const int pick = dice_.uniform(0, 99);
    if (pick < 30) return keyEvent(handle(), true);
    if (pick < 40) return mouseEvent(0);
    if (pick < 45) return mouseEvent(1);
    if (pick < 50) return mouseEvent(2);
    if (pick < 53) return mouseEvent(3);
    if (pick < 56) return resizeEvent();
    if (pick < 58) {
        Action a;
        a.what = "minimise";
        a.minimises = true;
        a.send = [this] { widget().showMinimized(); };
        return a;
    }
    if (pick < 61) {
        Action a;
        a.what = "restore";
        a.send = [this] { widget().showNormal(); };
        return a;
    }
    if (pick < 62 && dice_.chance(0.05)) return closeEvent();
    if (pick < 63 && dice_.chance(0.1)) return clockJump();
    // Rests in proportion to the interval, so that slow games tick too.
    if (pick < 69) return wait(dice_.uniform(0, std::max(1, form_.Timer1.interval() / 25)));
    return wait(0);
}

QtRun::Action QtRun::loadEvent(bool first) {
    const int pick = dice_.uniform(0, 99);
    if (first && pick < 10 && !widget().command1.isHidden()) {
        Action a;
        a.what = "click Command1";
        const QPointF at = inside(widget().command1);
        a.send = [this, at] {
            mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
            mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
        };
        return a;
    }
    if (first && pick < 45) {
        // The editor is live: clicks on the field toggle its walls.
        Action a;
        const QPointF at(9 + dice_.real() * 600, 9 + dice_.real() * 400);
        a.what = "editor click at " + std::to_string(at.x()) + "," + std::to_string(at.y());
        a.send = [this, at] {
            mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
            mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
        };
        return a;
    }
    if (pick < 80) {
        const int kind = dice_.uniform(0, 9);
        if (kind < 5) return keyEvent(handle(), true);
        return mouseEvent(kind - 5);
    }
    if (pick < 82) return resizeEvent();
    if (pick < 84) {
        Action a;
        a.what = "minimise";
        a.minimises = true;
        a.send = [this] { widget().showMinimized(); };
        return a;
    }
    if (pick < 86) {
        Action a;
        a.what = "restore";
        a.send = [this] { widget().showNormal(); };
        return a;
    }
    if (pick < 87 && dice_.chance(0.05)) return closeEvent();
    if (pick < 88) return clockJump();
    return wait(dice_.chance(0.7) ? 0 : dice_.uniform(1, 10));
}

// Closes the game-over box as a player would: its OK button, Return, Escape,
// Space on the focused OK, its close box, or a termination signal.
QtRun::Action QtRun::answerBox(int how) {
    Action a;
    switch (how) {
        case 0:
            a.what = "the box's OK clicked";
            a.send = [this] {
                QMessageBox* b = box();
                QAbstractButton* ok = b->button(QMessageBox::Ok);
                QWindow* w = b->windowHandle();
                const QPointF at = ok->mapTo(b, ok->rect().center());
                qt_handleMouseEvent(w, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                    QEvent::MouseButtonPress, Qt::NoModifier, timestamp += 1000);
                qt_handleMouseEvent(w, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                    QEvent::MouseButtonRelease, Qt::NoModifier, timestamp += 1000);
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
    if (pick < 24 && !window_.closed()) {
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

// ---- The driver -----------------------------------------------------------

void QtRun::step() {
    if (finished_) return;
    if (!failure_.empty() && !window_.closed()) widget().close();
    const Where at = where();
    if (at == Where::Box && !gameOver_) {
        gameOver_ = true;
        const std::string text = "Конец игры! " + WithSignPosition(form_.state.Bonus);
        if (box()->text().toStdString() != text || box()->windowTitle() != "Worm")
            fail("the game-over box reads \"" + box()->text().toStdString() + "\" titled \"" +
                 box()->windowTitle().toStdString() + "\"");
    }
    if (window_.closed() || !failure_.empty()) {
        if (at == Where::Box) {
            // Unwinding: the box is answered, so the tick that opened it ends.
            Action a = answerBox(dice_.uniform(0, 4));
            log_.note(a.what);
            a.send();
            ++f_.boxAnswers;
            schedule(0);
        } else if (at == Where::Outside && depth_ == 0) {
            finish();
        } else {
            schedule(1);
        }
        return;
    }

    ++index_;
    ReportRunning(o_.seed, index_);
    if (o_.progress != nullptr) o_.progress->fetch_add(1, std::memory_order_relaxed);
    Action a;
    if (at == Where::Outside && index_ >= o_.maxEvents) {
        a.what = "Esc, the round's last event";
        a.send = [this] {
            const QtKey esc{Qt::Key_Escape, "\x1b"};
            key(handle(), true, QEvent::KeyPress, esc, Qt::NoModifier, false);
            key(handle(), true, QEvent::KeyRelease, esc, Qt::NoModifier, false);
        };
    } else {
        a = choose(at);
    }
    static constexpr const char* Names[] = {"", "[first load] ", "[level load] ",
                                            "[game-over box] "};
    const std::string line = std::to_string(index_) + ": " + Names[static_cast<int>(at)] + a.what;
    if (o_.trace) std::printf("%s\n", line.c_str());
    log_.note(line);
    if (a.event) ++(at == Where::Outside ? f_.game.events : f_.game.injected);

    const Before before{form_.state.Paused, keyDowns_, mouseDowns_, widget().isMinimized()};
    const bool wasClosed = window_.closed();
    a.send();
    if (!wasClosed && window_.closed() && (at == Where::FirstLoad || at == Where::LevelLoad)) {
        closedInLoad_ = true;
        atClose_ = take();
    }
    check(at, a, before);
    schedule(a.pause);
}

void QtRun::finish() {
    finished_ = true;
    driver_.stop();
    if (failure_.empty()) {
        if (std::string why = checkClosed(); !why.empty()) fail(why);
    }
    loop_.exit();
}

std::string QtRun::go() {
    ++f_.game.seeds;
    ReportRunning(o_.seed, 0);
    // Some rounds cross midnight inside their loads; clocks tick at several rates.
    clock_.now = dice_.chance(0.25) ? Day - dice_.real() * 3 : dice_.real() * Day;
    static constexpr double Steps[] = {0.005, 0.01, 0.02, 0.03, 0.05};
    clock_.step = dice_.pick(Steps);
    static constexpr double Tempers[] = {0.3, 0.8, 0.97, 0.995};
    autopilot_ = dice_.pick(Tempers);
    feeding_ = 0.02 + 0.3 * dice_.real();
    targetWraps_ = dice_.chance(0.35) ? 0 : dice_.uniform(1, 9);
    doomAt_ = dice_.chance(0.3) ? dice_.uniform(50, static_cast<int>(o_.maxEvents)) : -1;

    log_.note("Form_Load");
    driver_.start(0);
    inFirstLoad_ = true;
    form_.Form_Load();
    inFirstLoad_ = false;
    ++f_.game.events;
    if (!finished_) {
        if (window_.closed()) {
            if (failure_.empty() && form_.Timer1.interval() != 0)
                fail("closed during start-up, yet the timer was started");
            finish();
        } else {
            if (widget().command1.isVisible()) fail("the export button shows after start-up");
            loop_.exec();
        }
    }
    driver_.stop();
    // Buttons still held go up, as the pointer's do when a window goes.
    for (const Qt::MouseButton b :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton})
        if (held_ & b) mouse(QEvent::MouseButtonRelease, b, QPointF(1, 1));
    // Now and then a while longer, for a timer that fires into the closed window.
    if (failure_.empty()) {
        QEventLoop quiet;
        const int ms = o_.seed % 8 == 0 ? 330 : 2;
        QTimer::singleShot(ms, &quiet, &QEventLoop::quit);
        quiet.exec();
    }
    f_.roundsByWraps[static_cast<size_t>(std::min(wraps_, 9))]++;
    f_.lowestInterval = std::min<int>(f_.lowestInterval, IntervalFor(form_.state.Bonus));
    return failure_;
}

// ---- Checks -----------------------------------------------------------------

std::string QtRun::checkCounts() {
    if (keyDowns_ != keyDownsExpected_)
        return "the game had " + std::to_string(keyDowns_) + " key-downs for " +
               std::to_string(keyDownsExpected_) + " key presses that reached its window";
    if (!mouseDownsExpected_.holds(mouseDowns_))
        return "the game had " + std::to_string(mouseDowns_) + " mouse presses, expected " +
               std::to_string(mouseDownsExpected_.min) + " to " +
               std::to_string(mouseDownsExpected_.max);
    return {};
}

// What the window paints: its layers, in order, are the game's shapes, each
// copy once, the head's last.
std::string QtRun::checkScene() {
    const Scene& scene = window_.scene();
    std::vector<const Shape*> drawn;
    for (const Scene::Layer& layer : scene.layers) {
        if (const auto* shape = std::get_if<const Shape*>(&layer)) {
            if ((*shape)->visible()) drawn.push_back(*shape);
        } else if (const auto* array = std::get_if<const ShapeArray*>(&layer)) {
            (*array)->forEachCopy([&](const Shape& s) {
                if (s.visible()) drawn.push_back(&s);
            });
        } else if (const Shape* raised = std::get<RaisedOf>(layer).array->raised()) {
            if (raised->visible()) drawn.push_back(raised);
        }
    }
    if (scene.button != &form_.Command1 || scene.textBox != &form_.Text1 ||
        scene.timer != &form_.Timer1)
        return "the window shows other controls than the game's";
    std::map<const Shape*, int> times;
    for (const Shape* s : drawn) ++times[s];
    size_t expected = 0;
    const auto once = [&](const Shape& s, const char* what) -> std::string {
        if (!s.visible()) return {};
        ++expected;
        if (times[&s] != 1)
            return std::string(what) + " is drawn " + std::to_string(times[&s]) + " times";
        return {};
    };
    const Module1& m = form_.state;
    for (int k = 1; k <= std::max<int>(m.Segments.n(), 40); ++k)
        if (form_.Shape1.exists(k))
            if (std::string why = once(form_.Shape1(k), "a worm shape"); !why.empty()) return why;
    for (int k = 1; k <= m.WallCount; ++k)
        if (form_.Shape4.exists(k))
            if (std::string why = once(form_.Shape4(k), "a wall"); !why.empty()) return why;
    if (std::string why = once(form_.Shape2, "the food"); !why.empty()) return why;
    if (std::string why = once(form_.Shape3, "the field frame"); !why.empty()) return why;
    if (drawn.size() != expected) return "the window draws shapes the game does not have";
    if (!form_.loading() && m.Segments(0, 1) != 0 && form_.Shape1.exists(m.Segments(0, 1)) &&
        drawn.back() != &form_.Shape1(m.Segments(0, 1)))
        return "the head is not drawn above everything";
    return {};
}

// The real controls show what the game's retained ones hold.
std::string QtRun::checkWindowMirrors() {
    const FormWidget& w = widget();
    if (w.command1.isHidden() == form_.Command1.visible())
        return "Command1 is " + std::string(form_.Command1.visible() ? "hidden" : "shown") +
               " against the game's control";
    if (form_.Text1.visible() != (clicks_ > 0))
        return "the text box is " + std::string(form_.Text1.visible() ? "shown" : "hidden") +
               " after " + std::to_string(clicks_) + " exports";
    if (w.text1) {
        if (w.text1->isHidden() == form_.Text1.visible())
            return "the real text box disagrees with the game's about showing";
        if (w.text1->toPlainText().toStdString() != form_.Text1.text())
            return "the real text box holds other text than the game's";
    } else if (form_.Text1.visible()) {
        return "the text box shows in the game but was never made";
    }
    if (!w.isVisible() && !w.isMinimized()) return "the open window is hidden";
    return {};
}

std::string QtRun::checkOutside(const Action& a, const Before& before) {
    const Module1& m = form_.state;
    std::string why = CheckInvariants(form_);
    if (why.empty()) why = CheckChain(m);
    if (why.empty()) why = CheckLevelAndPace(form_);
    if (!why.empty()) return why;
    const std::string caption =
        captionBonus_ == 0 ? "Worm" : "Worm. Bonus=" + std::to_string(captionBonus_);
    if (widget().windowTitle().toStdString() != caption)
        return "caption \"" + widget().windowTitle().toStdString() + "\", expected \"" + caption +
               "\"";
    if (form_.Timer1.interval() < f_.lowestInterval) f_.lowestInterval = form_.Timer1.interval();

    // The pause changes only as the event says: every key clears it but Space
    // and Pause, which toggle it; a press clears it; minimising sets it
    // (minimising a minimised window changes nothing).
    int16_t paused = before.paused;
    const long keys = keyDowns_ - before.keyDowns;
    if (a.toggles) {
        if (keys % 2 != 0) paused = static_cast<int16_t>(~paused);
    } else if (keys > 0) {
        paused = 0;
    }
    if (mouseDowns_ > before.mouseDowns) paused = 0;
    if (a.minimises && !before.minimised) paused = -1;
    if (m.Paused != paused && !(m.Paused == -1 && window_.clientWidth() == 0))
        return "Paused " + std::to_string(m.Paused) + " after " + a.what + ", expected " +
               std::to_string(paused);
    if (++sincePixels_ >= PixelEvery) {
        sincePixels_ = 0;
        return checkPixels();
    }
    return {};
}

std::string QtRun::checkLoading(bool first) {
    const Module1& m = form_.state;
    if (form_.Shape1.count() != 0) return "worm shapes exist while a level loads";
    if (form_.Shape2.visible()) return "food shows while a level loads";
    if (form_.Command1.visible() != first) return "Command1 shows outside the first load";
    // The spare row and column may keep numbers of walls a load removed.
    for (int r = 0; r < m.Field.lastRow(); ++r)
        for (int c = 0; c < m.Field.lastColumn(); ++c)
            if (const int k = m.Field(r, c);
                k != 0 && (!form_.Shape4.exists(k) || !form_.Shape4(k).visible()))
                return "cell " + std::to_string(r) + "," + std::to_string(c) +
                       " names no wall in flight (" + std::to_string(k) + ")";
    return {};
}

// The screen, as the window last painted it, against the game, cell by cell.
std::string QtRun::checkPixels() {
    FormWidget& w = widget();
    if (window_.clientWidth() == 0 || !w.isVisible()) return {};
    // The repaints the changes asked for, and nothing more.
    QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
    const QImage image = w.screen()->grabWindow(w.winId()).toImage();
    if (image.isNull()) return {};
    ++f_.pixelChecks;
    const Module1& m = form_.state;
    const QColor face = w.palette().color(QPalette::Window);
    const QRect text = w.text1 && !w.text1->isHidden() ? w.text1->geometry() : QRect();
    const Cell head = SegmentCell(m.Segments, 1);
    for (int r = 0; r < m.FieldRows; ++r) {
        for (int c = 0; c < m.FieldCols; ++c) {
            const QPoint p(WallLeft(m, c) + m.CellSize / 2, WallTop(m, r) + m.CellSize / 2);
            if (text.contains(p) || !image.rect().contains(p)) continue;
            const Cell cell{r + 1, c + 1};
            QColor want = face;
            const char* what = "nothing";
            if (cell == head) {
                want = ToQColor(HeadColour), what = "the head";
            } else if (m.Field(r, c) != 0) {
                want = ToQColor(WallColour), what = "a wall";
            } else if (OnWorm(m.Segments, cell, 2)) {
                want = ToQColor(BodyColour), what = "the body";
            } else if (cell == Cell{m.FoodRow, m.FoodCol}) {
                want = ToQColor(form_.Shape2.fillColour()), what = "the food";
            }
            const QColor got = image.pixelColor(p);
            if (got != want)
                return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows " +
                       Hex(got) + " where the game has " + what + " (" + Hex(want) + ")";
        }
    }
    return {};
}

void QtRun::check(Where at, const Action& a, const Before& before) {
    if (!failure_.empty()) return;
    std::string why = checkCounts();
    if (why.empty()) why = checkScene();
    if (why.empty() && !window_.closed()) {
        switch (at) {
            case Where::Outside:
                why = checkWindowMirrors();
                if (why.empty()) why = checkOutside(a, before);
                break;
            case Where::FirstLoad:
            case Where::LevelLoad:
                why = checkWindowMirrors();
                if (why.empty()) why = checkLoading(at == Where::FirstLoad);
                break;
            case Where::Box:
                why = CheckInvariants(form_);
                break;
        }
    }
    if (!why.empty()) return fail(why);
    ++f_.game.checks;
}

std::string QtRun::checkClosed() {
    if (widget().isVisible()) return "the window still shows after the close";
    if (box() != nullptr) return "a game-over box outlived its game";
    if (gameOver_) {
        ++f_.game.gameOvers;
    } else if (closedInLoad_) {
        ++f_.game.closedInLoad;
        if (atClose_ && take() != *atClose_) return "the load went on after the window closed";
    } else {
        ++f_.game.quits;
    }
    return {};
}

}  // namespace

std::string RunQtStorm(const QtStormOptions& options, QtStormFigures& figures) {
    QtRun run(options, figures);
    return run.go();
}

}  // namespace worm::testing
