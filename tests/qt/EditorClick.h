#pragma once

#include <QtTest/QTest>

#include "game/Form1.h"
#include "qt/QtWindow.h"
#include "rules/Geometry.h"
#include "support/EditorPoint.h"

namespace worm::testing {

// A real click that the editor maps to the middle of wall cell (row, column),
// by the client area's size as it stands.
inline void ClickOnCell(QtWindow& window, const Form1& form, int row, int column) {
    const Point p =
        EditorPoint(form.state, row, column, window.clientWidth(), window.clientHeight());
    QTest::mouseClick(&window.widget(), Qt::LeftButton, {},
                      QPoint(static_cast<int>(p.x), static_cast<int>(p.y)));
}

}  // namespace worm::testing
