/*
 * Checks the round after each event: how many deliveries the game had, the layers the window
 * paints, the real controls against the game's retained ones, the rules that hold outside a
 * handler or during a load, and, now and then, the painted screen. check() runs these in order and
 * chooses by where the event was sent, stopping at the first rule that breaks; checkClosed() runs
 * once at the end and tallies how the round ended. Each returns "" when its rule holds, otherwise
 * the text that fail() records.
 */
#include <QImage>
#include <QPlainTextEdit>
#include <map>
#include <vector>

#include "storm/QtRun.h"
#include "support/Game.h"

namespace worm::testing::qtstorm {

// Key-downs must match exactly; mouse presses only need to fall within the range, because Qt may
// send a press to a control instead of the form.
std::string QtRun::checkCounts() {
    if (keyDowns_ != keyDownsExpected_)
        return "the game had " + std::to_string(keyDowns_) + " key-downs for " +
               std::to_string(keyDownsExpected_) + " key presses that reached its window";
    if (!mouseDownsExpected_.holds(mouseDowns_)) {
        // When the mouse count is out, the message also gives the held buttons, popup, focus and
        // text box state, since these affect which widget gets a press.
        const QWidget* focus = QApplication::focusWidget();
        return "the game had " + std::to_string(mouseDowns_) + " mouse presses, expected " +
               std::to_string(mouseDownsExpected_.min) + " to " +
               std::to_string(mouseDownsExpected_.max) + " (buttons held " +
               std::to_string(held_.toInt()) + ", popup " +
               (QApplication::activePopupWidget() != nullptr ? "open" : "none") + ", focus on " +
               (focus != nullptr ? focus->metaObject()->className() : "nothing") + ", text box " +
               (widget().text1 && !widget().text1->isHidden() ? "shown" : "hidden") + ")";
    }
    return {};
}

// What the window paints: its layers, in order, are the game's shapes, each
// copy once, the head's last.
std::string QtRun::checkScene() {
    const Scene& scene = window.scene();
    std::vector<const Shape*> drawn;
    // Visible shapes in paint order, the scene's last shape drawn on top.
    ForEachShape(scene, [&](const Shape& s) {
        if (s.visible()) drawn.push_back(&s);
    });
    if (scene.button != &form.Command1 || scene.textBox != &form.Text1 ||
        scene.timer != &form.Timer1)
        return "the window shows other controls than the game's";
    std::map<const Shape*, int> times;
    for (const Shape* s : drawn) ++times[s];
    size_t expected = 0;
    // Each visible shape the game has raises expected by one and must appear in the painted list
    // exactly once.
    const auto once = [&](const Shape& s, const char* what) -> std::string {
        if (!s.visible()) return {};
        ++expected;
        if (times[&s] != 1)
            return std::string(what) + " is drawn " + std::to_string(times[&s]) + " times";
        return {};
    };
    const Module1& m = form.state;
    // Indices up to at least 40 are checked, so with a five-segment worm, stray shapes up to index
    // 40 are checked as well.
    for (int k = 1; k <= std::max<int>(m.Segments.n(), 40); ++k)
        if (form.Shape1.exists(k))
            if (std::string why = once(form.Shape1(k), "a worm shape"); !why.empty()) return why;
    for (int k = 1; k <= m.WallCount; ++k)
        if (form.Shape4.exists(k))
            if (std::string why = once(form.Shape4(k), "a wall"); !why.empty()) return why;
    if (std::string why = once(form.Shape2, "the food"); !why.empty()) return why;
    if (std::string why = once(form.Shape3, "the field frame"); !why.empty()) return why;
    // Any painted shape that the game does not list makes drawn larger than expected.
    if (drawn.size() != expected) return "the window draws shapes the game does not have";
    // Segments(0, 1) holds the head's shape number; that shape must be painted last.
    if (!form.loading() && m.Segments(0, 1) != 0 && form.Shape1.exists(m.Segments(0, 1)) &&
        drawn.back() != &form.Shape1(m.Segments(0, 1)))
        return "the head is not drawn above everything";
    return {};
}

// The real controls show what the game's retained ones hold.
std::string QtRun::checkWindowMirrors() {
    const FormWidget& w = widget();
    if (w.command1.isHidden() == form.Command1.visible())
        return "Command1 is " + std::string(form.Command1.visible() ? "hidden" : "shown") +
               " against the game's control";
    // The game's text box shows exactly when at least one export click reached it.
    if (form.Text1.visible() != (clicks_ > 0))
        return "the text box is " + std::string(form.Text1.visible() ? "shown" : "hidden") +
               " after " + std::to_string(clicks_) + " exports";
    if (w.text1) {
        if (w.text1->isHidden() == form.Text1.visible())
            return "the real text box disagrees with the game's about showing";
        if (w.text1->toPlainText().toStdString() != form.Text1.text())
            return "the real text box holds other text than the game's";
    } else if (form.Text1.visible()) {
        return "the text box shows in the game but was never made";
    }
    // A minimised window counts as shown; any other hidden window breaks the rule.
    if (!w.isVisible() && !w.isMinimized()) return "the open window is hidden";
    return {};
}

std::string QtRun::checkOutside(const Action& a, const Before& before) {
    const Module1& m = form.state;
    std::string why = CheckInvariants(form);
    if (why.empty()) why = CheckLevelAndPace(form);
    if (!why.empty()) return why;
    // Before the first meal the caption is plain "Worm".
    const std::string caption =
        captionBonus_ == 0 ? "Worm" : "Worm. Bonus=" + std::to_string(captionBonus_);
    if (widget().windowTitle().toStdString() != caption)
        return "caption \"" + widget().windowTitle().toStdString() + "\", expected \"" + caption +
               "\"";
    if (form.Timer1.interval() < f_.lowestInterval) f_.lowestInterval = form.Timer1.interval();

    // The pause changes only as the event says: every key clears it but Space
    // and Pause, which toggle it; a press clears it; minimising sets it
    // (minimising a minimised window changes nothing).
    int16_t paused = before.paused;
    const long keys = keyDowns_ - before.keyDowns;
    if (a.toggles) {
        // An odd number of Space or Pause key-downs flips the pause: 0 becomes -1 and -1 becomes
        // 0; an even number leaves it as it was.
        if (keys % 2 != 0) paused = static_cast<int16_t>(~paused);
    } else if (keys > 0) {
        paused = 0;
    }
    if (mouseDowns_ > before.mouseDowns) paused = 0;
    if (a.minimises && !before.minimised) paused = -1;
    // A window with zero client width may be paused without being minimised, so Paused -1 is also
    // accepted there.
    if (m.Paused != paused && !(m.Paused == -1 && window.clientWidth() == 0))
        return "Paused " + std::to_string(m.Paused) + " after " + a.what + ", expected " +
               std::to_string(paused);
    // Every fortieth event that passes outside a handler also compares the screen.
    if (++sincePixels_ >= PixelEvery) {
        sincePixels_ = 0;
        return checkPixels();
    }
    return {};
}

std::string QtRun::checkLoading(bool first) {
    const Module1& m = form.state;
    if (form.Shape1.count() != 0) return "worm shapes exist while a level loads";
    if (form.Shape2.visible()) return "food shows while a level loads";
    if (form.Command1.visible() != first) return "Command1 shows outside the first load";
    // The spare row and column may keep numbers of walls a load removed.
    for (int r = 0; r < m.Field.lastRow(); ++r)
        for (int c = 0; c < m.Field.lastColumn(); ++c)
            if (const int k = m.Field(r, c);
                k != 0 && (!form.Shape4.exists(k) || !form.Shape4(k).visible()))
                return "cell " + std::to_string(r) + "," + std::to_string(c) +
                       " names no wall in flight (" + std::to_string(k) + ")";
    return {};
}

// The screen, as the window last painted it, against the game, cell by cell.
std::string QtRun::checkPixels() {
    // No screen is compared while the window has no client area, is hidden or has not painted.
    if (window.clientWidth() == 0 || !widget().isVisible()) return {};
    const QImage image = Painted();
    if (image.isNull()) return {};
    ++f_.pixelChecks;
    return CellsAgainstTheGame(image);
}

void QtRun::check(Where at, const Action& a, const Before& before) {
    // Nothing more is checked after the first failure; the checks count grows by one for each
    // event that passes.
    if (!failure_.empty()) return;
    std::string why = checkCounts();
    if (why.empty()) why = checkScene();
    // Once the window has closed, only the counts and the scene are checked.
    if (why.empty() && !window.closed()) {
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
            // While the box is up, only the game's invariants are checked.
            case Where::Box:
                why = CheckInvariants(form);
                break;
        }
    }
    if (!why.empty()) return fail(why);
    ++f_.game.checks;
}

std::string QtRun::checkClosed() {
    if (widget().isVisible()) return "the window still shows after the close";
    if (box() != nullptr) return "a game-over box outlived its game";
    // A game over takes precedence over a close during a load, and a round with neither ends as a
    // quit.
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

}  // namespace worm::testing::qtstorm
