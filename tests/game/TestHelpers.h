#pragma once

// Small helpers for the headless tests of the game.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rules/LevelMaps.h"
#include "support/Game.h"

namespace worm::testing {

// A map with walls on the given cells (row, column, from 0), every other cell free.
inline std::string MapWith(std::initializer_list<std::pair<int, int>> walls) {
    std::string map(MapLength, '0');
    for (const auto& [row, column] : walls) map[static_cast<size_t>(row * MapCols + column)] = '1';
    return map;
}

// A draw u for which scale * u + offset comes out as near to `want` as double
// arithmetic allows, the way the game computes positions and colours from a
// draw. Often, but not always, that is `want` exactly.
inline double DrawGiving(double scale, double offset, double want) {
    const double guess = (want - offset) / scale;
    double best = guess;
    double u = guess;
    for (int i = 0; i < 16; ++i) u = std::nextafter(u, -1.0);
    for (int i = 0; i < 33; ++i, u = std::nextafter(u, 2.0)) {
        if (std::fabs(scale * u + offset - want) < std::fabs(scale * best + offset - want))
            best = u;
    }
    return best;
}

// Draws that make the food's candidate land on a given 1-based cell.
inline double RowDraw(int row) { return (row - 0.5) / 17; }
inline double ColDraw(int col) { return (col - 0.5) / 29; }

// Draws for a food colour: red = r1 * 155 + 100, green and blue = r * 255.
// The ties of the rounding have to come out exactly.
inline std::vector<double> ColourDraws(double red, double green, double blue) {
    const std::vector<double> draws = {DrawGiving(155, 100, red), DrawGiving(255, 0, green),
                                       DrawGiving(255, 0, blue)};
    EXPECT_EQ(draws[0] * 155 + 100, red);
    EXPECT_EQ(draws[1] * 255, green);
    EXPECT_EQ(draws[2] * 255, blue);
    return draws;
}

// Lays the worm's existing shapes on `cells`, head first, as if the last tick
// had moved it in `direction`.
inline void LayWorm(Game& g, const std::vector<Cell>& cells, int16_t direction) {
    WormTable& seg = g.m().Segments;
    ASSERT_EQ(static_cast<size_t>(seg.n()), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        seg.set(1, static_cast<int>(i + 1), static_cast<int16_t>(cells[i].row));
        seg.set(2, static_cast<int>(i + 1), static_cast<int16_t>(cells[i].col));
    }
    g.form.Draw_Worm1();
    g.m().Direction = direction;
    g.m().LastDirection = direction;
}

// Ten cells in a straight line from `head`, the body trailing opposite to
// `direction`, without wrapping.
inline std::vector<Cell> Line(Cell head, int16_t direction) {
    const int dr = direction == Up ? 1 : direction == Down ? -1 : 0;
    const int dc = direction == Left ? 1 : direction == Right ? -1 : 0;
    std::vector<Cell> cells;
    for (int i = 0; i < 10; ++i) cells.push_back({head.row + dr * i, head.col + dc * i});
    return cells;
}

// What the worm looks like: its table and its shapes, in number order.
struct WormPicture {
    std::vector<std::array<int, 3>> columns;
    std::vector<std::pair<Box, uint32_t>> shapes;
    std::vector<bool> visible;
    bool operator==(const WormPicture&) const = default;
};

inline WormPicture Picture(const Form1& form) {
    WormPicture p;
    const WormTable& seg = form.state.Segments;
    for (int i = 0; i <= seg.n(); ++i) p.columns.push_back({seg(0, i), seg(1, i), seg(2, i)});
    for (int k = 0; k <= 20; ++k) {
        if (!form.Shape1.exists(k)) continue;
        p.shapes.emplace_back(form.Shape1(k).box(), form.Shape1(k).fillColour());
        p.visible.push_back(form.Shape1(k).visible());
    }
    return p;
}

}  // namespace worm::testing
