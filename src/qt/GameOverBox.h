#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "qt/Sight.h"

namespace worm {

// Where the game-over box goes: outside the game's window where the screen has
// room (below, above, right, left, in that order of preference), otherwise
// wherever it covers least of the window and never the crash itself. All
// rectangles are in screen coordinates; `box` is the box's outer size.
QPoint PlaceBeside(const QRect& window, const QRect& crash, QSize box, const QRect& screen);

// The game-over message: one OK button, no icon, titled "Worm". It takes the
// keyboard as it appears and opens beside the game, so the crash stays in
// sight.
class GameOverBox final : public QMessageBox {
    Q_OBJECT

public:
    // `crash` is the area to keep uncovered, in the form's client coordinates.
    GameOverBox(QWidget& form, const QString& prompt, const QRect& crash);

    // Shows the box and returns once it is answered, or dismissed because the
    // form closed behind it.
    void run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget& form_;
    QRect crash_;
    // The manager's state of the box, for a maximise on one axis.
    Sight sight_;
};

}  // namespace worm
