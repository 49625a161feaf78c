#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "qt/FrameExtents.h"

class QWidget;

namespace worm {

// Whether the player can see a window. Window managers and compositors hide a
// window in more ways than a minimise: another workspace, a scratchpad, a
// shaded frame, a compositor's own hide. Each leaves the window not exposed
// or, on X11, marked shaded or hidden in its state; the game treats all of
// them as a minimise. Until the window has first been exposed it is being
// mapped, not hidden, unless the manager says it has put the window away
// (opened on another workspace, say), which only X11's managers tell.
class Sight final : public QObject {
public:
    // `changed` runs whenever the window leaves or comes back into sight.
    Sight(QWidget& window, std::function<void()> changed);
    ~Sight() override;

    // Starts watching; the window's native window exists from here on.
    void watch();
    bool outOfSight() const { return outOfSight_; }
    // Whether the window has been exposed at least once.
    bool seen() const { return seen_; }
    // Runs `seen` once, when the window is first exposed.
    void onFirstSight(std::function<void()> seen) { firstSight_ = std::move(seen); }
    // Also runs `changed` when the window manager changes the window's frame
    // or its state (on X11: its extents, its _NET_WM_STATE or WM_STATE).
    void onManagerChange(std::function<void(ManagerProperty)> changed) {
        managerChanged_ = std::move(changed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ManagerState;
    void recheck(bool unexposedAWhile = false);

    QWidget& window_;
    std::function<void()> changed_;
    std::function<void(ManagerProperty)> managerChanged_;
    std::function<void()> firstSight_;
    ManagerState* managerState_ = nullptr;  // owned as a child, X11 only
    QTimer unexposedAWhile_;
    bool seen_ = false;
    bool outOfSight_ = false;
};

}  // namespace worm
