#pragma once

// The storm's round in the real window, shared by the files that drive it
// (QtStorm.cpp), choose and send its events (QtStormEvents.cpp) and check
// the game after each (QtStormChecks.cpp).

#include <QApplication>
#include <QEventLoop>
#include <QKeySequence>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>

#include "game/Form1.h"
#include "storm/QtStorm.h"
#include "storm/StormKit.h"
#include "support/RealWindow.h"
#include "support/Snapshot.h"

namespace worm::testing::qtstorm {

constexpr double Day = 24 * 3600.0;
// Screens are compared with the game every so many events outside a handler.
constexpr int PixelEvery = 40;

// A key as the platform hands it to Qt.
struct QtKey {
    Qt::Key key;
    const char* text;
};

inline constexpr QtKey Arrows[] = {
    {Qt::Key_Left, ""}, {Qt::Key_Up, ""}, {Qt::Key_Right, ""}, {Qt::Key_Down, ""}};
inline constexpr QtKey Others[] = {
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

inline std::string KeyName(Qt::Key key) {
    const QString name = QKeySequence(key).toString();
    return name.isEmpty() ? "key " + std::to_string(static_cast<int>(key)) : name.toStdString();
}

// Deliveries the game should see: exactly `min` when the route is certain,
// up to `max` where Qt's choice of receiver is its own.
struct Expected {
    long min = 0;
    long max = 0;
    void exactly() { ++min, ++max; }
    void perhaps() { ++max; }
    bool holds(long n) const { return n >= min && n <= max; }
};

class QtRun final : public FormEvents, private RealWindow {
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

    static QMessageBox* box() { return ShownBox(); }
    Where where() const;
    bool open() const { return !window.closed() && box() == nullptr; }

    void step();
    void schedule(int ms) {
        if (!finished_) driver_.start(ms);
    }
    void finish();
    void fail(const std::string& why);
    void watch(const char* what);
    Snapshot take() const { return Take(form, window.caption(), 0); }

    // Choosing events.
    Action choose(Where where);
    Action outsideEvent();
    Action loadEvent(bool first);
    Action boxEvent();
    Action answerBox(int how);
    Action keyEvent(QWindow* target, bool toMain);
    Action mouseEvent(int kind);
    Action resizeEvent();
    Action minimiseEvent();
    Action restoreEvent();
    Action leftClick(std::string what, QPointF at);
    Action closeEvent();
    Action clockJump();
    Action clipboardEvent();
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

}  // namespace worm::testing::qtstorm
