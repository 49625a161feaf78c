#pragma once

#include <ostream>

namespace worm::testing {

// A wall that starts its fly-in `top` and `left` off its cell. Each frame
// steps it on both axes, and the first frame in which neither axis steps ends
// the fly-in: it lasts one frame more than the longer of the two runs of
// steps. The rules' step counts those runs, the level loader the frames, both
// against this one table.
struct FlyInCase {
    int wall;  // of map 1, for the loader: where its draws give the start exactly
    double top, left;
    int frames;
    const char* what;
    friend void PrintTo(const FlyInCase& c, std::ostream* os) {
        *os << "wall " << c.wall << " off by " << c.top << "," << c.left << " (" << c.what << ")";
    }
};

inline constexpr FlyInCase FlyInCases[] = {
    {1, 0, 0, 1, "already there"},
    {92, -9.5, 9.75, 1, "closer than 10 on both axes: snaps"},
    {37, 10, 0, 2, "exactly 10 (cell 4,0): steps past, snaps next"},
    {39, -10, 0, 2, "exactly 10 (cell 5,0)"},
    {8, 0, 10, 2, "exactly 10 (cell 0,7)"},
    {9, 0, -10, 2, "exactly 10 (cell 0,8)"},
    {37, 9.99, 0, 1, "just under 10"},
    {1, 30, 45, 4, "from below right"},
    {92, -45, -90, 7, "diagonal, then straight"},
    {92, 0, -100, 8, "last step in frame 7"},
    {92, 0, -580, 40, "across the whole field"},
};

}  // namespace worm::testing
