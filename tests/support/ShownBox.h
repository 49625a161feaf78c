#pragma once

#include <QApplication>
#include <QMessageBox>

namespace worm::testing {

// The game-over box while it is up, or nullptr. Found among the top-level
// windows: it keeps input from the game by itself, not by Qt's modality.
inline QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

}  // namespace worm::testing
