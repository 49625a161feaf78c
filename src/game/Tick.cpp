#include <string>

#include "game/Form1.h"
#include "rules/Numbers.h"
#include "rules/Step.h"

namespace worm {

void Form1::Timer1_Timer() {
    // A tick that falls due while another runs (inside its level change or
    // its game-over box), or while a level loads, is dropped.
    if (ticking_ || loading_ || window_.closed()) return;
    const FlagUp ticking(ticking_);

    Module1& m = state;
    WormTable& seg = m.Segments;
    if (m.Paused != 0) return;

    m.Direction = AppliedDirection(m.Direction, m.LastDirection);
    m.LastDirection = m.Direction;

    // The tail's shape becomes the head's; every body shape stays put.
    const int n = seg.n();
    const int16_t tailShape = seg(0, n);
    for (int i = n; i >= 2; --i)
        for (int row = 0; row <= 2; ++row) seg.set(row, i, seg(row, i - 1));
    seg.set(0, 1, tailShape);

    const Cell head = NextCell(m, SegmentCell(seg, 1), m.Direction);
    seg.set(1, 1, static_cast<int16_t>(head.row));
    seg.set(2, 1, static_cast<int16_t>(head.col));

    Draw_Worm2();

    if (Collides(m, head)) {
        window_.messageBox("Конец игры! " + WithSignPosition(m.Bonus));
        window_.close();
    }

    if (head == Cell{m.FoodRow, m.FoodCol}) {
        seg.addColumn();
        const int tail = seg.n();
        seg.set(0, tail, 0);
        seg.set(1, tail, static_cast<int16_t>(head.row));
        seg.set(2, tail, static_cast<int16_t>(head.col));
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
