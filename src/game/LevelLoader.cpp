#include <algorithm>
#include <vector>

#include "game/Form1.h"
#include "rules/FlyIn.h"
#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "rules/Numbers.h"

namespace worm {

namespace {

struct Target {
    int16_t top;
    int16_t left;
};

}  // namespace

void Form1::Contur_Load() {
    Module1& m = state;
    // No tick may run on a worm whose shapes are gone.
    const FlagUp loading(loading_);

    // Removes the copy numbered i, which is every worm shape, since the
    // columns hold the numbers 1 to n in some order.
    for (int i = 1; i <= m.Segments.n(); ++i)
        if (m.Segments(0, i) != 0) Shape1.destroy(i);
    // The editor may have freed some of these numbers; destroy skips them.
    for (int k = 1; k <= m.WallCount; ++k) Shape4.destroy(k);
    Shape2.setVisible(false);

    const LevelStart level = WrapLevel(m.LevelIndex, Timer1.interval(), maps_.size());
    m.LevelIndex = level.levelIndex;
    Timer1.setInterval(level.interval);

    const LevelMap map = maps_.at(static_cast<size_t>(m.LevelIndex));
    int16_t position = 1;
    m.WallCount = 0;
    std::vector<Target> wallTargets;
    for (int r = 0; r <= m.Field.lastRow() - 1; ++r) {
        for (int c = 0; c <= m.Field.lastColumn() - 1; ++c) {
            if (IsWallAt(map, position)) {
                m.WallCount = Int16(m.WallCount + 1);
                m.Field(r, c) = m.WallCount;
                Shape& wall = Shape4.create(m.WallCount);
                wallTargets.push_back({WallTop(m, r), WallLeft(m, c)});
                Randomize();
                wall.setTop(WallStartTop(m, random_.next()));
                Randomize();
                wall.setLeft(WallStartLeft(m, random_.next()));
                wall.setVisible(true);
            } else {
                m.Field(r, c) = 0;
            }
            position = Int16(position + 1);
        }
    }

    window_.show();

    bool moved = true;
    while (moved) {
        FrameWait();
        // Closed meanwhile: the program is ending, so the load stops here.
        if (window_.closed()) return;
        moved = false;
        // Only the walls placed above fly; one the editor added meanwhile is
        // already on its cell, and one it removed is gone.
        const int count = std::min<int>(m.WallCount, static_cast<int>(wallTargets.size()));
        for (int k = 1; k <= count; ++k) {
            if (!Shape4.exists(k)) continue;
            Shape& wall = Shape4(k);
            const Target& t = wallTargets[static_cast<size_t>(k - 1)];
            const FlyStep down = FlyInStep(wall.top(), t.top);
            wall.setTop(down.to);
            const FlyStep across = FlyInStep(wall.left(), t.left);
            wall.setLeft(across.to);
            moved |= down.stepped || across.stepped;
        }
    }

    m.PlaceWormAtStart();
    Draw_Worm1();
    Draw_Fud1();
}

}  // namespace worm
