// Counts instructions with callgrind around just the work asked for:
//   valgrind --tool=callgrind --collect-atstart=no core_callgrind tick|load
// "tick" collects 100 ordinary ticks, "load" one load of map 8 (120 walls).
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

#include "Headless.h"

int main(int argc, char* argv[]) {
    if (argc != 2 || (std::strcmp(argv[1], "tick") != 0 && std::strcmp(argv[1], "load") != 0)) {
        std::fprintf(stderr, "usage: %s tick|load\n", argv[0]);
        return 2;
    }
    worm::bench::HeadlessGame g;
    g.keepFoodAway();
    // Warm: the first ticks grow no containers any more after these.
    for (int i = 0; i < 40; ++i) g.form.Timer1_Timer();

    if (std::strcmp(argv[1], "tick") == 0) {
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < 100; ++i) g.form.Timer1_Timer();
        CALLGRIND_TOGGLE_COLLECT;
    } else {
        g.form.state.LevelIndex = 8;
        CALLGRIND_TOGGLE_COLLECT;
        g.form.Contur_Load();
        CALLGRIND_TOGGLE_COLLECT;
    }
    std::printf("bonus %d walls %d\n", g.form.state.Bonus, g.form.state.WallCount);
    return 0;
}
