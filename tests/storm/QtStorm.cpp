/*
 * Drives one seeded round of the storm against the real window. QtRun places itself between the
 * window and the game, and each Form_* override counts the delivery and passes it on to the form.
 * go() picks the round's clock and temper, runs Form_Load and then a nested event loop; a
 * single-shot driver timer calls step(), which chooses, sends and checks one event and then
 * schedules the next. Timer1_Timer judges each real tick as a move, a meal or a level change.
 * After the first failure, or once the window closes, step() answers any game-over box and
 * finish() ends the loop when no tick is running.
 */
#include "storm/QtStorm.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "rules/Numbers.h"
#include "rules/Step.h"
#include "storm/QtRun.h"
#include "support/Snapshot.h"

namespace worm::testing {

// Counts add field by field and the wrap histogram bin by bin, but lowestInterval keeps the
// smaller of the two; its default of 300 means an empty figure never lowers it.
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

namespace qtstorm {

// The window and the dice share the round's seed, so a seed replays the same events.
QtRun::QtRun(const QtStormOptions& options, QtStormFigures& figures)
    : RealWindow(options.seed), o_(options), f_(figures), dice_(options.seed) {
    // The window hands its events to this run, which passes them on.
    window.attach(window.scene(), *this);
    // Single-shot: each step schedules the next with its own pause, so no step starts while
    // another is still running.
    driver_.setSingleShot(true);
    QObject::connect(&driver_, &QTimer::timeout, &driver_, [this] { step(); });
}

// The box comes first: it can be open while the game is still inside a handler.
QtRun::Where QtRun::where() const {
    if (box() != nullptr) return Where::Box;
    if (form.loading()) return inFirstLoad_ ? Where::FirstLoad : Where::LevelLoad;
    return Where::Outside;
}

// Only the first failure is kept, so the text names the earliest broken rule and a round adds at
// most one failure; the replay line gives the variables that repeat the round.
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
    if (window.closed()) fail(std::string(what) + " reached the game after its window closed");
}

// ---- The window's events on their way to the game --------------------------

void QtRun::Form_Resize() {
    watch("a resize");
    form.Form_Resize();
}

void QtRun::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
    watch("a key-down");
    ++keyDowns_;
    form.Form_KeyDown(KeyCode, Shift);
}

void QtRun::Form_MouseDown(int16_t Button, int16_t Shift, float x, float Y) {
    watch("a mouse press");
    ++mouseDowns_;
    form.Form_MouseDown(Button, Shift, x, Y);
}

void QtRun::Form_MouseUp(int16_t Button, int16_t Shift, float x, float Y) {
    watch("a mouse release");
    form.Form_MouseUp(Button, Shift, x, Y);
}

// clicks_ drives checkWindowMirrors: the text box must show once at least one export has gone
// through.
void QtRun::Command1_Click() {
    watch("a click of Command1");
    if (!form.Command1.visible()) fail("Command1 was clicked while hidden");
    ++clicks_;
    form.Command1_Click();
}

void QtRun::Timer1_Timer() {
    watch("a tick");
    // Paused, the timer sleeps rather than ticking for nothing.
    if (form.state.Paused != 0) fail("the timer ticked while the game was paused");
    // depth_ above zero means a tick arrived while another was still running, for instance inside
    // the game-over box's own loop; such a tick, like one inside a load, must leave the snapshot
    // unchanged.
    if (depth_ > 0 || form.loading()) {
        // Inside a load: the game must drop it.
        ++f_.ticksInHandlers;
        log_.note("  (a tick inside a load)");
        const Snapshot before = take();
        ++depth_;
        form.Timer1_Timer();
        --depth_;
        if (take() != before) fail("a tick ran inside a load");
        return;
    }
    ++f_.ticks;
    log_.note("  (tick)");
    if (o_.trace) std::printf("      tick\n"), std::fflush(stdout);
    // A copy of the whole state before the tick, which checkTick compares with the state after it.
    const Module1 before = form.state;
    const Cell headBefore = SegmentCell(before.Segments, 1);
    ++depth_;
    form.Timer1_Timer();
    --depth_;
    checkTick(before, headBefore);
    // An awaitTick action rests until a real tick ends; std::exchange clears the flag so only that
    // tick resumes the driver.
    if (std::exchange(awaitingTick_, false)) schedule(0);
}

void QtRun::checkTick(const Module1& before, Cell headBefore) {
    // Game over, or closed inside its level change: judged when the round ends.
    if (window.closed() || !failure_.empty()) return;
    const Module1& m = form.state;
    std::string why;
    // A level changes when Bonus crosses a multiple of ten, for example 19 to 20; a new LevelIndex
    // of 0 means the levels wrapped round.
    if (before.Bonus / 10 != m.Bonus / 10) {
        ++f_.game.levelChanges;
        if (m.LevelIndex == 0) ++f_.game.wraps, ++wraps_;
        why = CheckNewLevel(form);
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
        // Once a meal passes, the caption must show the new Bonus; checkOutside later expects that
        // same caption.
        if (widget().windowTitle().toStdString() != caption)
            why = "the caption reads \"" + widget().windowTitle().toStdString() +
                  "\" after a meal, Bonus " + std::to_string(m.Bonus);
    }
    if (!why.empty()) fail(why);
}

// ---- The driver -----------------------------------------------------------

void QtRun::step() {
    if (finished_) return;
    // Between the game-over box closing and its tick closing the window: the
    // box's loop may run once more before it returns.
    if (depth_ > 0 && !form.loading() && box() == nullptr) return schedule(0);
    // After a failure the window is closed so the round can wind down through the branch below.
    if (!failure_.empty() && !window.closed()) widget().close();
    const Where at = where();
    // The box text is checked once, when the box is first seen, against the final Bonus.
    if (at == Where::Box && !gameOver_) {
        gameOver_ = true;
        const std::string text = "Конец игры! " + WithSignPosition(form.state.Bonus);
        if (box()->text().toStdString() != text || box()->windowTitle() != "Worm")
            fail("the game-over box reads \"" + box()->text().toStdString() + "\" titled \"" +
                 box()->windowTitle().toStdString() + "\"");
    }
    if (window.closed() || !failure_.empty()) {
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
    Action a;
    // The closing Esc is sent only outside a handler, so a round inside a load or a box runs past
    // maxEvents until it gets out.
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
    // Flushed at once: a crash must not swallow the last events.
    if (o_.trace) std::printf("%s\n", line.c_str()), std::fflush(stdout);
    log_.note(line);
    // Events sent outside a handler and those sent into loads or the box are counted apart; pauses
    // and clock jumps are not counted.
    if (a.event) ++(at == Where::Outside ? f_.game.events : f_.game.injected);

    // The pause, the counts and the minimised state before the event, which checkOutside uses to
    // work out the expected pause.
    const Before before{form.state.Paused, keyDowns_, mouseDowns_, widget().isMinimized()};
    const bool wasClosed = window.closed();
    a.send();
    // A window closed during a load keeps a snapshot, so checkClosed can confirm that the load
    // stopped.
    if (!wasClosed && window.closed() && (at == Where::FirstLoad || at == Where::LevelLoad)) {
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
        // checkClosed runs only when nothing failed, so it tallies how a clean round ended.
        if (std::string why = checkClosed(); !why.empty()) fail(why);
    }
    loop_.exit();
}

std::string QtRun::go() {
    ++f_.game.seeds;
    ReportRunning(o_.seed, 0);
    // Some rounds cross midnight inside their loads; clocks tick at several rates.
    clock.now = dice_.chance(0.25) ? Day - dice_.real() * 3 : dice_.real() * Day;
    static constexpr double Steps[] = {0.005, 0.01, 0.02, 0.03, 0.05};
    clock.step = dice_.pick(Steps);
    static constexpr double Tempers[] = {0.3, 0.8, 0.97, 0.995};
    autopilot_ = dice_.pick(Tempers);
    feeding_ = 0.02 + 0.3 * dice_.real();
    // About a third of the rounds aim for no wraps, the rest for one to nine.
    targetWraps_ = dice_.chance(0.35) ? 0 : dice_.uniform(1, 9);
    // In three rounds out of ten, the autopilot turns reckless from an event chosen at random
    // between 50 and maxEvents.
    doomAt_ = dice_.chance(0.3) ? dice_.uniform(50, static_cast<int>(o_.maxEvents)) : -1;

    log_.note("Form_Load");
    // The driver is started before Form_Load, so that if the load runs the event loop, steps fire
    // inside the first load.
    driver_.start(0);
    inFirstLoad_ = true;
    form.Form_Load();
    inFirstLoad_ = false;
    ++f_.game.events;
    // A step during the load may already have finished the round.
    if (!finished_) {
        if (window.closed()) {
            if (failure_.empty() && form.Timer1.interval() != 0)
                fail("closed during start-up, yet the timer was started");
            finish();
        } else {
            if (widget().command1.isVisible()) fail("the export button shows after start-up");
            // Runs until finish() exits this loop.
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
        // One seed in eight waits 330 ms, long enough for a pending game timer to fire; the others
        // wait 2 ms.
        const int ms = o_.seed % 8 == 0 ? 330 : 2;
        QTimer::singleShot(ms, &quiet, &QEventLoop::quit);
        quiet.exec();
    }
    // Wrap counts above nine go into the last bin.
    f_.roundsByWraps[static_cast<size_t>(std::min(wraps_, 9))]++;
    f_.lowestInterval = std::min<int>(f_.lowestInterval, IntervalFor(form.state.Bonus));
    return failure_;
}

}  // namespace qtstorm

// The run exists only for this call, so each round gets a fresh window and game.
std::string RunQtStorm(const QtStormOptions& options, QtStormFigures& figures) {
    qtstorm::QtRun run(options, figures);
    return run.go();
}

}  // namespace worm::testing
