/*
 * Flattens a form's state into a Snapshot, so a test can compare the state before and after a
 * handler with ==. Integers go to numbers: the scalars, every segment slot, every field cell, then
 * the two shape counts. Each shape's position, size, colour and visibility go to shapes.
 */
#include "support/Snapshot.h"

namespace worm::testing {

Snapshot Take(const Game& g) { return Take(g.form, g.window.title, g.window.messages.size()); }

Snapshot Take(const Form1& f, const std::string& caption, size_t messages) {
    const Module1& m = f.state;
    Snapshot s;
    s.numbers = {m.FieldCols,
                 m.FieldRows,
                 m.CellSize,
                 m.Direction,
                 m.LastDirection,
                 m.FoodRow,
                 m.FoodCol,
                 m.Bonus,
                 m.Paused,
                 m.WallCount,
                 m.LevelIndex,
                 f.Timer1.interval(),
                 f.Command1.visible(),
                 f.Text1.visible(),
                 m.Segments.n()};
    // Slots 0 through n() inclusive are read; an empty slot is pushed as -99999 instead of its
    // value.
    for (int i = 0; i <= m.Segments.n(); ++i)
        for (int row = 0; row <= 2; ++row)
            s.numbers.push_back(m.Segments.empty(row, i) ? -99999 : m.Segments(row, i));
    for (int r = 0; r <= m.Field.lastRow(); ++r)
        for (int c = 0; c <= m.Field.lastColumn(); ++c) s.numbers.push_back(m.Field(r, c));
    const auto add = [&s](const Shape& shape) {
        s.shapes.insert(s.shapes.end(), {shape.left(), shape.top(), shape.width(), shape.height(),
                                         double(shape.fillColour()), double(shape.visible())});
    };
    s.numbers.push_back(f.Shape1.count());
    s.numbers.push_back(f.Shape4.count());
    // Only indexes that exist are read, so gaps are skipped; the counts pushed above still change
    // when a shape past index 40 appears or goes.
    for (int k = 0; k <= 40; ++k)
        if (f.Shape1.exists(k)) add(f.Shape1(k));
    for (int k = 0; k <= m.WallCount; ++k)
        if (f.Shape4.exists(k)) add(f.Shape4(k));
    add(f.Shape2);
    add(f.Shape3);
    s.caption = caption;
    s.messages = messages;
    return s;
}

}  // namespace worm::testing
