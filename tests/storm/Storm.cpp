/*
 * Runs one seeded storm of random events against the game through a fake window and checks the
 * game after each one. Run::go sets a random clock rate and temper, queues events to fire inside
 * the start-up load and the game-over box, calls Form_Load, and then sends up to maxEvents events
 * from outside, the last of them always Esc. randomEvent picks an Event, and send delivers it to a
 * Form1 handler or to the FakeWindow while keeping paused_, edited_, exported_ and closeWait_ in
 * step with what the game must show. inject queues events on the window's waits so that they run
 * inside handlers. The first check that fails ends the run with a replay line, and a closed window
 * ends it through checkClosed.
 */
#include "storm/Storm.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "keys/KeyCodes.h"
#include "rules/LevelMaps.h"
#include "rules/Numbers.h"
#include "rules/Step.h"
#include "storm/StormKit.h"
#include "support/Autopilot.h"
#include "support/Game.h"
#include "support/Snapshot.h"

namespace worm::testing {

// Sums every count of o into this one, except maxBonus, which is a peak and so keeps the larger of
// the two.
StormFigures& StormFigures::operator+=(const StormFigures& o) {
    events += o.events;
    injected += o.injected;
    seeds += o.seeds;
    checks += o.checks;
    failures += o.failures;
    levelChanges += o.levelChanges;
    wraps += o.wraps;
    gameOvers += o.gameOvers;
    quits += o.quits;
    closedInLoad += o.closedInLoad;
    maxBonus = std::max(maxBonus, o.maxBonus);
    return *this;
}

namespace {

enum class Kind {
    Tick,
    Key,
    MouseDown,
    MouseUp,
    Drag,
    Minimise,
    Restore,
    DirectTick,
    Click,
    Close
};

// Where an event runs: from outside, or inside a handler that lets events run.
enum class Where { Outside, FirstLoad, LevelLoad, Box };

// x and y are set only for mouse events, and steer and feed only for ticks, by go just before the
// tick is sent.
struct Event {
    Kind kind = Kind::Tick;
    int code = 0;    // key code; drag width
    int repeat = 1;  // auto-repeated key-downs; drag height
    float x = 0, y = 0;
    bool steer = false, feed = false;
};

const char* Name(Where w) {
    switch (w) {
        case Where::Outside:
            return "";
        case Where::FirstLoad:
            return "[first load] ";
        case Where::LevelLoad:
            return "[level load] ";
        case Where::Box:
            return "[game-over box] ";
    }
    return "";
}

// With precision 9, float coordinates print with up to nine significant digits, so traced
// positions can be told apart; a key's repeat shows only when it is above 1.
std::string Describe(const Event& e, Where w) {
    std::ostringstream s;
    s.precision(9);
    s << Name(w);
    switch (e.kind) {
        case Kind::Tick:
            s << "tick" << (e.steer ? " steered" : "") << (e.feed ? " fed" : "");
            break;
        case Kind::Key:
            s << "key " << e.code << (e.repeat > 1 ? " x" + std::to_string(e.repeat) : "");
            break;
        case Kind::MouseDown:
            s << "mouse down " << e.x << "," << e.y;
            break;
        case Kind::MouseUp:
            s << "mouse up " << e.x << "," << e.y;
            break;
        case Kind::Drag:
            s << "drag to " << e.code << "x" << e.repeat;
            break;
        case Kind::Minimise:
            s << "minimise";
            break;
        case Kind::Restore:
            s << "restore";
            break;
        case Kind::DirectTick:
            s << "Timer1_Timer called directly";
            break;
        case Kind::Click:
            s << "Command1 click";
            break;
        case Kind::Close:
            s << "close box";
            break;
    }
    return s.str();
}

// o_ and f_ are references, so the options and figures passed in must outlive the Run; dice_ and
// the Game are seeded with the same seed, so a seed replays the same run.
class Run {
public:
    Run(const StormOptions& options, StormFigures& figures)
        : o_(options), f_(figures), dice_(options.seed), g_(options.seed, false) {}

    std::string go();

private:
    int uniform(int lo, int hi) { return dice_.uniform(lo, hi); }
    double real() { return dice_.real(); }
    bool chance(double p) { return dice_.chance(p); }

    float coordinate(bool vertical);
    int keyCode() { return dice_.keyCode(); }
    Event randomEvent(Where where);
    void send(const Event& e, Where where);
    void inject(Where where, int count, int firstWait, int lastWait);

    std::string fail(const std::string& why);
    std::string checkBetweenEvents();
    std::string checkAfterTick(const Module1& before, Cell headBefore, bool paused,
                               const Snapshot& snapshot, int delivered);
    std::string checkClosed();

    const StormOptions& o_;
    StormFigures& f_;
    Dice dice_;
    Game g_;
    long index_ = 0;
    Chronicle recent_;

    // What the game's state must be, kept beside it.
    int16_t paused_ = 0;
    Cell edited_{-1, -1};  // the last cell the editor was sent a release on
    bool exported_ = false;
    int closeWait_ = -1;  // the wait at which an event inside a load closed the window

    // The seed's temper.
    double autopilot_ = 0.9;
    double feeding_ = 0.5;
    bool steering_ = true;
    int stretch_ = 0;
};

// Passes a width of at least 608, so coordinates still spread over the field when the client area
// is narrower, or zero after a drag or a minimise.
float Run::coordinate(bool vertical) {
    const Window& w = g_.window;
    return dice_.coordinate(g_.m(), std::max(w.clientWidth(), 608), w.clientHeight(), vertical);
}

// Splits a pick from 0..99 into bands: 0..39 a tick, 40..61 a key, 62..71 a mouse down, 72..83 a
// mouse up, 84..88 a drag, 89..92 minimise, 93..96 restore, and the last three one each. For
// example, a pick of 85 gives a drag. In the first load the two overrides at the end come later,
// so the editor release replaces even a Click chosen just before it.
Event Run::randomEvent(Where where) {
    Event e;
    const int pick = uniform(0, 99);
    if (pick < 40) {
        // Inside a handler, half of them call the tick itself, as a timer
        // that ignored the platform's rules would.
        e.kind = where != Where::Outside && chance(0.5) ? Kind::DirectTick : Kind::Tick;
    } else if (pick < 62) {
        e.kind = Kind::Key;
        e.code = keyCode();
        if (chance(0.1)) e.repeat = uniform(2, 30);
        // A quit now and then; inside a load it tests how promptly the load stops.
        if (chance(where == Where::Outside ? 0.0005 : 0.004)) e.code = Key::Esc, e.repeat = 1;
    } else if (pick < 72) {
        e.kind = Kind::MouseDown;
    } else if (pick < 84) {
        e.kind = Kind::MouseUp;
    } else if (pick < 89) {
        e.kind = Kind::Drag;
        // Each side falls anywhere from -50 to 5000 one time in four, and otherwise near the
        // window's usual size.
        e.code = uniform(0, 3) == 0 ? uniform(-50, 5000) : uniform(590, 630);
        e.repeat = uniform(0, 3) == 0 ? uniform(-50, 5000) : uniform(40, 470);
    } else if (pick < 93) {
        e.kind = Kind::Minimise;
    } else if (pick < 97) {
        e.kind = Kind::Restore;
    } else if (pick < 98) {
        e.kind = where == Where::Outside ? Kind::Tick : Kind::DirectTick;
    } else if (pick < 99) {
        // Outside the first load this becomes a key with a fresh code and a repeat of 1.
        e.kind = where == Where::FirstLoad ? Kind::Click : Kind::Key;
        e.code = keyCode();
    } else {
        // The close box, now and then.
        e.kind = chance(where == Where::Outside ? 0.05 : 0.2) ? Kind::Close : Kind::Tick;
    }
    if (e.kind == Kind::MouseDown || e.kind == Kind::MouseUp) {
        e.x = coordinate(false);
        e.y = coordinate(true);
    }
    if (where == Where::FirstLoad && chance(0.1)) e.kind = Kind::Click;
    if (where == Where::FirstLoad && chance(0.4)) {
        // The editor is live: releases anywhere in a cell of its grid, the
        // spare row and column too, and now and then again on the cell
        // before, which toggles it back.
        const Module1& m = g_.m();
        // When a cell was edited before, 30% of the time the same cell is used again, which
        // toggles its wall back.
        if (edited_.row < 0 || !chance(0.3))
            edited_ = {uniform(0, m.FieldRows), uniform(0, m.FieldCols)};
        const Point p = dice_.inCell(m, edited_.row, edited_.col, g_.window.clientWidth(),
                                     g_.window.clientHeight());
        e.kind = Kind::MouseUp;
        e.x = static_cast<float>(p.x);
        e.y = static_cast<float>(p.y);
    }
    return e;
}

// Every event is noted in recent_ before it runs, so a failure report lists the events that led to
// it.
void Run::send(const Event& e, Where where) {
    if (where != Where::Outside) ++f_.injected;
    if (o_.trace) std::printf("%ld: %s\n", index_, Describe(e, where).c_str());
    recent_.note(Describe(e, where));

    Form1& form = g_.form;
    FakeWindow& w = g_.window;
    const bool wasClosed = w.closed();
    switch (e.kind) {
        case Kind::Tick:
            g_.tick();
            break;
        case Kind::Key:
            for (int i = 0; i < e.repeat; ++i) {
                // Each key-down gets random shift bits from 0 to 7.
                form.Form_KeyDown(static_cast<int16_t>(e.code),
                                  static_cast<int16_t>(uniform(0, 7)));
                // Pause and Space flip paused_ between 0 and -1 with a bitwise not, and any other
                // key clears it. For example, Space sent three times from 0 goes -1, 0, -1.
                paused_ = e.code == Key::Pause || e.code == Key::Space
                              ? static_cast<int16_t>(~paused_)
                              : int16_t{0};
            }
            break;
        case Kind::MouseDown:
            form.Form_MouseDown(static_cast<int16_t>(uniform(1, 4)), 0, e.x, e.y);
            paused_ = 0;
            break;
        case Kind::MouseUp:
            form.Form_MouseUp(static_cast<int16_t>(uniform(1, 4)), 0, e.x, e.y);
            break;
        case Kind::Drag:
            w.dragTo(e.code, e.repeat);
            // A drag or a restore that leaves no client width pauses the game, as a minimise does.
            if (w.clientWidth() == 0) paused_ = -1;
            break;
        case Kind::Minimise:
            w.minimise();
            paused_ = -1;
            break;
        case Kind::Restore:
            w.restore();
            if (w.clientWidth() == 0) paused_ = -1;
            break;
        case Kind::DirectTick:
            form.Timer1_Timer();
            break;
        case Kind::Click:
            // The platform delivers no click to a hidden button.
            if (!form.Command1.visible()) break;
            form.Command1_Click();
            exported_ = true;
            break;
        case Kind::Close:
            w.close();
            break;
    }
    // Records the wait at which an injected event first closed the window, so checkClosed can tell
    // how long the load ran on after the close.
    if (where != Where::Outside && !wasClosed && w.closed()) closeWait_ = w.waits;
}

// Queues `count` random events for the waits firstWait..lastWait from now.
void Run::inject(Where where, int count, int firstWait, int lastWait) {
    // A firstWait of 0 posts the event to run at once; otherwise it fires at a random wait from
    // firstWait to lastWait past the current count.
    for (int i = 0; i < count; ++i) {
        const Event e = randomEvent(where);
        auto action = [this, e, where] { send(e, where); };
        if (firstWait == 0)
            g_.window.post(action);
        else
            g_.window.atWait(g_.window.waits + uniform(firstWait, lastWait), action);
    }
}

// Counts the failure and builds the report from recent_, with the variables that replay this seed
// with tracing on.
std::string Run::fail(const std::string& why) {
    ++f_.failures;
    return recent_.failure(o_.seed, index_, why,
                           "WORM_STORM_SEED=" + std::to_string(o_.seed) + " WORM_STORM_EVENTS=" +
                               std::to_string(o_.maxEvents) + " WORM_STORM_TRACE=1");
}

// Returns the first mismatch it finds and counts a check only when all of them pass. The caption
// must be "Worm" at Bonus 0, and "Worm. Bonus=23" at Bonus 23.
std::string Run::checkBetweenEvents() {
    const Form1& form = g_.form;
    const Module1& m = form.state;
    if (std::string why = CheckInvariants(form); !why.empty()) return why;
    if (m.Paused != paused_)
        return "Paused " + std::to_string(m.Paused) + ", expected " + std::to_string(paused_);
    const std::string caption = m.Bonus == 0 ? "Worm" : "Worm. Bonus=" + std::to_string(m.Bonus);
    if (g_.window.caption() != caption)
        return "caption \"" + g_.window.caption() + "\" with Bonus " + std::to_string(m.Bonus);
    if (std::string pace = CheckLevelAndPace(form); !pace.empty()) return pace;
    if (form.Command1.visible()) return "the export button shows after start-up";
    // The text box must show exactly when an export click has been delivered, and it must then
    // hold a whole map.
    if (form.Text1.visible() != exported_)
        return "text box shown without an export, or hidden after one";
    if (exported_ && form.Text1.text().size() != size_t{MapLength})
        return "export is not a whole map";
    if (!g_.window.messages.empty()) return "a message box while the game goes on";
    ++f_.checks;
    return {};
}

// Judges one outside tick against the state saved before it.
std::string Run::checkAfterTick(const Module1& before, Cell headBefore, bool paused,
                                const Snapshot& snapshot, int delivered) {
    const Module1& m = g_.form.state;
    // The tens of Bonus changing, as in 19 to 20, means a new level, and a LevelIndex of 0 after
    // it means a wrap. CheckNewLevel judges it, and the move checks are skipped.
    if (before.Bonus / 10 != m.Bonus / 10) {
        ++f_.levelChanges;
        if (m.LevelIndex == 0) ++f_.wraps;
        return CheckNewLevel(g_.form);
    }
    // A paused tick, or one the platform did not deliver, must leave the snapshot taken just
    // before it unchanged.
    if (paused || delivered == g_.window.ticksDelivered) {
        if (Take(g_) != snapshot)
            return paused ? "a paused tick changed the game"
                          : "an undelivered tick changed the game";
        return {};
    }
    if (m.LastDirection != m.Direction) return "LastDirection differs from the direction applied";
    if (g_.head() != NextCell(m, headBefore, m.LastDirection))
        return "the head did not move one cell";
    // A delivered tick moves the head one cell, raises Bonus by at most one, and grows the worm by
    // exactly that much.
    if (m.Bonus != before.Bonus && m.Bonus != before.Bonus + 1) return "Bonus jumped";
    if (m.Segments.n() != before.Segments.n() + (m.Bonus - before.Bonus))
        return "the worm grew without eating";
    return {};
}

// The game is over: nothing may run on it any more.
std::string Run::checkClosed() {
    // Sorts the close into three cases: one message means a game over, whose text must match; a
    // recorded closeWait_ means a close inside a load, which may run on for at most one wait;
    // anything else counts as a quit.
    FakeWindow& w = g_.window;
    if (w.messages.size() > 1) return "more than one game-over box";
    if (w.messages.size() == 1) {
        ++f_.gameOvers;
        if (w.messages[0] != "Конец игры! " + WithSignPosition(g_.m().Bonus))
            return "game-over text \"" + w.messages[0] + "\"";
    } else if (closeWait_ >= 0) {
        ++f_.closedInLoad;
        if (w.waits - closeWait_ > 1)
            return "the load went on for " + std::to_string(w.waits - closeWait_) +
                   " waits after the close";
    } else {
        ++f_.quits;
    }
    // Calls both the timer handler and a platform tick after the close; neither may deliver a tick
    // or change the game.
    const Snapshot before = Take(g_);
    const int delivered = w.ticksDelivered;
    g_.form.Timer1_Timer();
    g_.tick();
    if (w.ticksDelivered != delivered) return "the platform delivered a tick after the close";
    if (Take(g_) != before) return "a tick ran after the close";
    return {};
}

std::string Run::go() {
    ++f_.seeds;
    FakeWindow& w = g_.window;
    Module1& m = g_.m();
    // Some runs cross midnight inside their loads; clocks tick at several rates.
    g_.clock.now = chance(0.25) ? 86400 - real() * 3 : real() * 86400;
    static constexpr double Steps[] = {0.01, 0.007, 0.013, 0.03, 0.06};
    g_.clock.step = Steps[uniform(0, static_cast<int>(std::size(Steps)) - 1)];
    static constexpr double Tempers[] = {0.3, 0.8, 0.97, 0.995};
    autopilot_ = Tempers[uniform(0, static_cast<int>(std::size(Tempers)) - 1)];
    feeding_ = 0.2 + 0.8 * real();

    // Start-up, with events inside its one fly-in frame while the editor is live.
    inject(Where::FirstLoad, uniform(0, 16), 1, 14);
    // Queues 0 to 3 events to run while the game-over box is up, if one appears.
    for (int i = uniform(0, 3); i > 0; --i) {
        const Event e = randomEvent(Where::Box);
        w.duringMessageBox([this, e] { send(e, Where::Box); });
    }
    ReportRunning(o_.seed, 0);
    recent_.note("Form_Load");
    g_.form.Form_Load();
    ++f_.events;
    // A close during start-up must leave the timer stopped; the run then ends with checkClosed.
    if (w.closed()) {
        if (g_.form.Timer1.interval() != 0)
            return fail("closed during start-up, yet the timer was started");
        const std::string why = checkClosed();
        return why.empty() ? why : fail(why);
    }
    if (std::string why = checkBetweenEvents(); !why.empty()) return fail(why);

    for (index_ = 1; index_ <= o_.maxEvents; ++index_) {
        ReportRunning(o_.seed, index_);
        if (--stretch_ <= 0) {
            steering_ = chance(autopilot_);
            stretch_ = steering_ ? uniform(20, 400) : uniform(5, 60);
        }
        Event e = randomEvent(Where::Outside);
        // The last event is always Esc, so a run that is still open after it fails.
        if (index_ == o_.maxEvents) e = Event{Kind::Key, Key::Esc};
        const int waitsBefore = w.waits;
        const Module1 before = m;
        const auto headBefore = g_.head();
        Snapshot snapshot;
        bool paused = false;
        int delivered = w.ticksDelivered;
        // Only ticks are steered or fed, and their state is saved for checkAfterTick.
        if (e.kind == Kind::Tick) {
            e.steer = steering_;
            e.feed = chance(steering_ ? feeding_ : feeding_ / 3);
            // A tick that will change level gets events inside its load's waits.
            if (e.feed && m.Bonus % 10 == 9 && chance(0.8)) {
                inject(Where::LevelLoad, uniform(1, 12), 1, 450);
                if (chance(0.3)) inject(Where::LevelLoad, uniform(1, 3), 0, 0);
            }
            if (e.steer) m.Direction = SafeDirection(m);
            if (e.feed && CanFeedAhead(g_)) g_.putFoodAhead();
            paused = m.Paused != 0;
            // The snapshot is taken after steering and feeding, so a paused tick is compared
            // against the state those left.
            snapshot = Take(g_);
            delivered = w.ticksDelivered;
        }
        send(e, Where::Outside);
        ++f_.events;
        f_.maxBonus = std::max<int>(f_.maxBonus, m.Bonus);
        // Clears the window's and the random source's logs, so they cover only the event that
        // follows.
        w.invalidated.clear();
        w.outerSizeLog.clear();
        w.controlNotices.clear();
        g_.random.log.clear();
        // A load lasts at most 41 frames; anything far past that is a hang.
        if (w.waits - waitsBefore > 41 * 20)
            return fail("an event ran " + std::to_string(w.waits - waitsBefore) + " waits");
        if (w.closed()) {
            const std::string why = checkClosed();
            return why.empty() ? why : fail(why);
        }
        if (e.kind == Kind::Tick) {
            if (std::string why = checkAfterTick(before, headBefore, paused, snapshot, delivered);
                !why.empty())
                return fail(why);
        }
        if (std::string why = checkBetweenEvents(); !why.empty()) return fail(why);
    }
    return fail("still open after the final Esc");
}

}  // namespace

// Runs one seed and returns an empty string, or the failure report.
std::string RunStorm(const StormOptions& options, StormFigures& figures) {
    Run run(options, figures);
    return run.go();
}

}  // namespace worm::testing
