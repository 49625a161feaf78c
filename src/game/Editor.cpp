#include <algorithm>
#include <optional>
#include <ostream>

#include "game/Form1.h"
#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "rules/Numbers.h"
#include "rules/Step.h"

namespace worm {

namespace {

bool KeptForTheWormsStart(const Module1& m, Cell cell) {
    const WormStart start = WormStartCells(m.FieldRows, m.FieldCols);
    return cell == start.ahead ||
           std::find(start.body.begin(), start.body.end(), cell) != start.body.end();
}

}  // namespace

// Toggles the wall on the cell under the pointer, while the export button shows.
void Form1::Form_MouseUp(int16_t /*Button*/, int16_t /*Shift*/, float x, float Y) {
    if (!EditorMode()) return;
    Module1& m = state;
    const std::optional<Cell> under =
        EditorCell(m, x, Y, window_.clientWidth(), window_.clientHeight());
    if (!under) return;
    const auto [row, column] = *under;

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
    // Held open, the editor makes level files: only maps that the game can
    // start. During start-up's first load alone, the walls go where the
    // player puts them, as they always did.
    const Cell wormCell{row + 1, column + 1};
    if (options_.edit && KeptForTheWormsStart(m, wormCell)) return;
    ++m.WallCount;
    Shape& wall = Shape4.create(m.WallCount);
    wall.setTop(WallTop(m, row));
    wall.setLeft(WallLeft(m, column));
    wall.setVisible(true);
    cell = m.WallCount;
    // Food under a wall could never be eaten: it goes to a free cell.
    if (options_.edit && Cell{m.FoodRow, m.FoodCol} == wormCell) Draw_Fud1();
}

// Writes the wall grid into the text box in the level map format.
void Form1::Command1_Click() {
    const std::string map = MapString(state.Field);
    Text1.setText(map);
    Text1.setVisible(true);
    // One line a map, so that a shell redirect collects a level file.
    if (options_.exports != nullptr) *options_.exports << map << '\n' << std::flush;
}

void Form1::LeaveEditor() {
    // The presses that drew the walls steered the worm too: it sets off as at
    // every level's start.
    state.SetStartDirection();
    StartTicking();
}

}  // namespace worm
