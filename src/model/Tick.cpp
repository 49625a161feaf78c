#include <string>

#include "form/Form1.h"
#include "model/Numbers.h"

namespace worm {

void Form1::Timer1_Timer() {
    // A tick that falls due while another runs (inside its level change or
    // its game-over box), or while a level loads, is dropped.
    if (ticking_ || loading_ || window_.closed()) return;
    const Raised ticking(ticking_);

    Module1& m = state;
    WormTable& seg = m.Segments;
    if (m.Paused != 0) return;

    // A reversal would run the head into the body: keep the last direction.
    if (m.LastDirection != 0 && m.Direction == Opposite(m.LastDirection)) m.Direction = m.LastDirection;
    m.LastDirection = m.Direction;

    // The tail's shape becomes the head's; every body shape stays put.
    const int n = seg.n();
    const int16_t tailShape = seg(0, n);
    for (int i = n; i >= 2; --i)
        for (int row = 0; row <= 2; ++row) seg.set(row, i, seg(row, i - 1));
    seg.set(0, 1, tailShape);

    int16_t row = seg(1, 1);
    int16_t col = seg(2, 1);
    switch (m.Direction) {
        case Left: col = col - 1 < 1 ? m.FieldCols : static_cast<int16_t>(col - 1); break;
        case Up: row = row - 1 < 1 ? m.FieldRows : static_cast<int16_t>(row - 1); break;
        case Right: col = col + 1 > m.FieldCols ? int16_t{1} : static_cast<int16_t>(col + 1); break;
        case Down: row = row + 1 > m.FieldRows ? int16_t{1} : static_cast<int16_t>(row + 1); break;
        default: break;
    }
    seg.set(1, 1, row);
    seg.set(2, 1, col);

    Draw_Worm2();

    bool selfHit = false;
    for (int i = 2; i <= seg.n(); ++i) {
        if (seg(1, i) == row && seg(2, i) == col) {
            selfHit = true;
            break;
        }
    }
    if (m.Field(row - 1, col - 1) != 0 || selfHit) {
        window_.messageBox("Конец игры! " + WithSignPosition(m.Bonus));
        window_.close();
    }

    if (row == m.FoodRow && col == m.FoodCol) {
        seg.addColumn();
        const int tail = seg.n();
        seg.set(0, tail, 0);
        seg.set(1, tail, row);
        seg.set(2, tail, col);
        Draw_Worm1();
        Draw_Fud1();
        // The score stops at the 16-bit limit rather than wrapping negative.
        if (m.Bonus < Int16Max) ++m.Bonus;
        window_.setCaption("Worm. Bonus=" + std::to_string(m.Bonus));
        if (m.Bonus % 10 == 0) {
            ++m.LevelIndex;
            Contur_Load();
        }
    }
}

}  // namespace worm
