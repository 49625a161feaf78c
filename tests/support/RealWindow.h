#pragma once

// The real window with the game in it, for the Qt tests and the Qt storm:
// QtWindow and Form1 on the fake clock and generator, and what they read off
// the screen. Header-only, so it costs no compile of its own: its users parse
// the same Qt headers in their batches anyway.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <cstdint>
#include <string>
#include <utility>

#include "game/Form1.h"
#include "platform/Shape.h"
#include "qt/QtWindow.h"
#include "rules/Cell.h"
#include "rules/Step.h"
#include "support/EditorPoint.h"
#include "support/Fakes.h"
#include "support/Game.h"

namespace worm::testing {

// Colours by name, for readable failures.
inline std::string Name(const QColor& c) { return c.name().toStdString(); }
inline std::string Name(uint32_t c) { return Name(QColor(RedOf(c), GreenOf(c), BlueOf(c))); }

// How long a test waits for the window: generous, the machines are shared.
constexpr int Patience = 10000;

// The game-over box while it is up, or nullptr. Found among the top-level
// windows: it keeps input from the game by itself, not by Qt's modality.
inline QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

// The middle of grid cell (row, column), from 0, in the client area: 20-pixel
// cells, walls 14 pixels below their row. Wall squares and the worm's and the
// food's figures all cover it.
inline QPoint CellCentre(int row, int column) { return {column * 20 + 10, row * 20 + 24}; }

// The colour at a point of the client area, by name, whatever the shot's
// device pixel ratio.
inline std::string PixelAt(const QImage& shot, QPoint at) {
    const double ratio = shot.devicePixelRatio();
    return Name(
        shot.pixelColor(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio)));
}

// What a cell should show, and what that is, for a failure's text.
struct CellShows {
    std::string colour;
    const char* what;
};

// The real window on the platform the QApplication runs (offscreen in the
// tests), with the game on it.
class RealWindow {
public:
    // On the fake clock, 0.02 s a reading, so a fly-in frame handles events
    // a few times.
    explicit RealWindow(uint64_t seed = 1, GameOptions options = {})
        : random(seed), form(window, clock, random, std::move(options)) {
        clock.step = 0.02;
    }
    // On a clock of the test's own; `clock` then stays unused.
    explicit RealWindow(Clock& own, uint64_t seed = 1, GameOptions options = {})
        : random(seed), form(window, own, random, std::move(options)) {}

    FormWidget& widget() { return window.widget(); }
    QWindow* handle() { return widget().windowHandle(); }
    Cell Head() const { return SegmentCell(form.state.Segments, 1); }
    // Where the game draws nothing.
    std::string Face() { return Name(widget().palette().color(QPalette::Window)); }

    // The client area, drawn afresh.
    QImage Grab() { return widget().grab().toImage(); }
    // The client area as the window last painted it on its screen, once the
    // repaints the game asked for are done, and nothing more.
    QImage Painted() {
        FormWidget& w = widget();
        QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
        return w.screen()->grabWindow(w.winId()).toImage();
    }
    // The colour in the middle of cell (row, column), drawn afresh.
    std::string CellColour(int row, int column) { return PixelAt(Grab(), CellCentre(row, column)); }

    // What cell (row, column) should show, in the game's drawing order: the
    // head above everything, a wall over the body, the body over the food.
    CellShows ShouldShow(int row, int column) {
        const Module1& m = form.state;
        const Cell cell{row + 1, column + 1};
        if (cell == SegmentCell(m.Segments, 1)) return {Name(HeadColour), "the head"};
        if (m.Field(row, column) != 0) return {Name(WallColour), "a wall"};
        if (OnWorm(m.Segments, cell, 2)) return {Name(BodyColour), "the body"};
        if (cell == Cell{m.FoodRow, m.FoodCol}) return {Name(form.Shape2.fillColour()), "the food"};
        return {Face(), "nothing"};
    }

    // Every cell of `shot` against the game, but those under the shown text
    // box or outside the shot: "" when all agree, else the first that does not.
    std::string CellsAgainstTheGame(const QImage& shot) {
        const Module1& m = form.state;
        const FormWidget& w = widget();
        const QRect text = w.text1 && !w.text1->isHidden() ? w.text1->geometry() : QRect();
        const QRect inside(QPoint(0, 0), shot.deviceIndependentSize().toSize());
        for (int r = 0; r < m.FieldRows; ++r) {
            for (int c = 0; c < m.FieldCols; ++c) {
                const QPoint p = CellCentre(r, c);
                if (text.contains(p) || !inside.contains(p)) continue;
                const CellShows want = ShouldShow(r, c);
                if (const std::string got = PixelAt(shot, p); got != want.colour)
                    return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows " + got +
                           " where the game has " + want.what + " (" + want.colour + ")";
            }
        }
        return {};
    }

    // A real click that the editor maps to the middle of wall cell (row,
    // column), by the client area's size as it stands.
    void ClickOnCell(int row, int column) {
        const Point p =
            EditorPoint(form.state, row, column, window.clientWidth(), window.clientHeight());
        QTest::mouseClick(&widget(), Qt::LeftButton, {},
                          QPoint(static_cast<int>(p.x), static_cast<int>(p.y)));
    }

    // Runs `action` at the first chance the start-up's level load gives;
    // ranDuringLoad tells whether it came while the load still ran.
    template <typename Action>
    void DuringFirstLoad(Action action) {
        QTimer::singleShot(0, &widget(), [this, action] {
            ranDuringLoad = form.loading();
            action();
        });
    }
    bool ranDuringLoad = false;

    FakeClock clock;
    FakeRandom random;
    QtWindow window;
    Form1 form;
};

}  // namespace worm::testing
