#include <cmath>
#include <string>

#include "form/Form1.h"
#include "model/Numbers.h"

namespace worm {

// Toggles the wall on the cell under the pointer, while the export button shows.
void Form1::Form_MouseUp(int16_t /*Button*/, int16_t /*Shift*/, float x, float Y) {
    if (!EditorMode()) return;
    Module1& m = state;
    const double H = window_.clientHeight();
    const double W = window_.clientWidth();
    const int16_t row = FloorToInt16((Y - 9.0) * m.FieldRows / (H - 60));
    const int16_t column = FloorToInt16((x - 9.0) * m.FieldCols / (W - 10));
    if (column < 0 || row < 0) return;
    // Below or right of the spare row and column there is no cell to toggle.
    if (!m.Field.contains(row, column)) return;

    int16_t& cell = m.Field(row, column);
    if (cell != 0) {
        // A number may name no shape (its wall outlived a level load in the
        // spare row or column); the cell is freed all the same.
        Shape4.destroy(cell);
        cell = 0;
        return;
    }
    // Wall numbers are never reused within a level; past the last one there is none to give.
    if (m.WallCount == Int16Max) return;
    ++m.WallCount;
    Shape& wall = Shape4.create(m.WallCount);
    wall.setTop(Int16(row * m.CellSize + 14));
    wall.setLeft(Int16(column * m.CellSize));
    wall.setVisible(true);
    cell = m.WallCount;
}

// Writes the wall grid into the text box in the level map format.
void Form1::Command1_Click() {
    const WallGrid& field = state.Field;
    std::string map;
    map.reserve(static_cast<size_t>(field.lastRow() * field.lastColumn()));
    for (int r = 0; r <= field.lastRow() - 1; ++r)
        for (int c = 0; c <= field.lastColumn() - 1; ++c) map += field(r, c) != 0 ? '1' : '0';
    Text1.setText(map);
    Text1.setVisible(true);
}

}  // namespace worm
