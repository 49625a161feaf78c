#include "game/Form1.h"
#include "rules/Geometry.h"

namespace worm {

// The full pass: gives every new column a shape and puts every shape on its
// cell. A shape already on its cell is left alone, so nothing flickers.
void Form1::Draw_Worm1() {
    WormTable& seg = state.Segments;
    const int16_t cell = state.CellSize;
    const int n = seg.n();
    for (int i = 1; i <= n; ++i) {
        if (seg(0, i) == 0) {
            Shape1.create(i).setWidth(cell);
            seg.set(0, i, static_cast<int16_t>(i));
        }
        // Recoloured on every pass: while column 3 has no shape yet, this reads
        // the template's colour, which every shape then ends with anyway.
        Shape1(seg(0, 1)).setFillColour(HeadColour);
        Shape1(seg(0, 2)).setFillColour(Shape1(seg(0, 3)).fillColour());

        Shape& s = Shape1(seg(0, i));
        const int16_t y = ShapeTop(state, seg(1, i));
        if (s.top() != y) {
            s.setVisible(false);
            s.setTop(y);
        }
        const int16_t x = ShapeLeft(state, seg(2, i));
        if (s.left() != x) {
            s.setVisible(false);
            s.setLeft(x);
        }
        if (!s.visible()) s.setVisible(true);
    }
    Shape1.raise(seg(0, 1));
}

// An ordinary tick's pass: the tail's shape, handed to the head, moves to the
// head's cell; the old head takes the body colour.
void Form1::Draw_Worm2() {
    const WormTable& seg = state.Segments;
    Shape1(seg(0, 1)).setFillColour(HeadColour);
    Shape1(seg(0, 2)).setFillColour(Shape1(seg(0, 3)).fillColour());
    Shape& s = Shape1(seg(0, 1));
    s.setVisible(false);
    s.setTop(ShapeTop(state, seg(1, 1)));
    s.setLeft(ShapeLeft(state, seg(2, 1)));
    s.setVisible(true);
    // The head stays visible where it shares a cell with the newest segment.
    Shape1.raise(seg(0, 1));
}

}  // namespace worm
