#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "keys/KeyCodes.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

using SizeLog = std::vector<std::pair<char, int>>;
const SizeLog FixedSize = {{'H', 6750}, {'W', 9114}};

TEST(Startup, LeavesTheGameReadyToPlay) {
    Game g;
    EXPECT_EQ(g.m().FieldCols, 30);
    EXPECT_EQ(g.m().FieldRows, 18);
    EXPECT_EQ(g.m().CellSize, 20);
    EXPECT_EQ(g.form.Timer1.interval(), 300);
    EXPECT_FALSE(g.form.Command1.visible());
    EXPECT_EQ(g.window.caption(), "Worm");
    EXPECT_TRUE(g.window.shown);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

TEST(Startup, CellSizeIsTheClientWidthOverThirtyFloored) {
    const struct {
        int width;
        int16_t cell;
    } cases[] = {{599, 19}, {630, 21}, {900, 30}};
    for (const auto& c : cases) {
        Game g(1, false);
        g.window.setClientSize(c.width, 450);
        g.form.Form_Load();
        EXPECT_EQ(g.m().CellSize, c.cell) << c.width;
    }
    for (int width = 600; width <= 629; ++width) {
        Game g(1, false);
        g.window.setClientSize(width, 450);
        g.form.Form_Load();
        EXPECT_EQ(g.m().CellSize, 20) << width;
    }
    // As created, before the first showing fixes the size.
    Game g(1, false);
    EXPECT_EQ(g.window.clientWidth(), 610);
}

TEST(Startup, PlacesTheFrameAndSizesTheWallTemplate) {
    Game g;
    const Shape& frame = g.form.Shape3;
    EXPECT_EQ(frame.box(), (Box{0, 12, 600, 364}));
    EXPECT_TRUE(frame.visible());
    EXPECT_FALSE(frame.solid());
    const Shape& wall = g.form.Shape4(0);
    EXPECT_EQ(wall.width(), 20);
    EXPECT_EQ(wall.height(), 20);
    EXPECT_FALSE(wall.visible());
    EXPECT_EQ(wall.fillColour(), Rgb(0, 128, 0));
}

TEST(Startup, FirstLoadRunsWithTheEditorButtonShownAndNoTimer) {
    Game g(1, false);
    g.clock.step = 0.06;  // one wait per animation frame
    bool seen = false;
    g.window.atWait(1, [&] {
        seen = true;
        EXPECT_TRUE(g.window.shown);
        EXPECT_TRUE(g.form.Command1.visible());
        EXPECT_EQ(g.form.Timer1.interval(), 0);
        EXPECT_EQ(g.window.caption(), "Worm");
    });
    g.form.Form_Load();
    EXPECT_TRUE(seen);
    EXPECT_EQ(g.window.waits, 1) << "map 0 takes exactly one frame";
    EXPECT_FALSE(g.form.Command1.visible());
    EXPECT_EQ(g.form.Timer1.interval(), 300);
    // The first showing's resize fixed the outer size.
    EXPECT_EQ(g.window.outerSizeLog, FixedSize);
}

// The text box that a click on the export button shows while the first level
// flies in: the game's own rules leave it over the field's lower rows once the
// game runs; a game started with an option takes it away when the game starts.
struct TextBoxCase {
    const char* name;
    GameOptions options;
    int returnAtWait;  // the editor held open: Return comes at this frame wait, 0 after start-up
    bool staysShown;
};
// Walls, so that the fly-in lasts several frames.
const std::string Walled = MapWith({{0, 0}, {5, 15}, {17, 29}});
const TextBoxCase textBoxCases[] = {
    {"no option", {}, -1, true},
    {"--levels", {.levels = {Walled}, .edit = false, .exports = nullptr}, -1, false},
    {"--edit, Return", {.levels = {}, .edit = true, .exports = nullptr}, 0, false},
    {"--edit --levels, Return during the fly-in",
     {.levels = {Walled}, .edit = true, .exports = nullptr},
     3,
     false},
};

TEST(Startup, TheTextBoxShownDuringTheFlyInGoesOnlyWithAnOption) {
    for (const TextBoxCase& c : textBoxCases) {
        SCOPED_TRACE(c.name);
        Game g(1, false, c.options);
        bool shown = false;
        g.window.atWait(1, [&g, &shown] {
            ASSERT_TRUE(g.form.Command1.visible());
            g.form.Command1_Click();
            shown = g.form.Text1.visible();
        });
        if (c.returnAtWait > 0)
            g.window.atWait(c.returnAtWait, [&g] { g.form.Form_KeyDown(Key::Enter, 0); });
        g.form.Form_Load();
        ASSERT_TRUE(shown) << "the click came after the fly-in";
        if (c.returnAtWait == 0) {
            EXPECT_TRUE(g.form.Text1.visible()) << "while the editor is held open";
            g.form.Form_KeyDown(Key::Enter, 0);
        }
        ASSERT_FALSE(g.form.Command1.visible());
        ASSERT_EQ(g.form.Timer1.interval(), 300);
        g.tick();
        EXPECT_EQ(g.form.Text1.visible(), c.staysShown);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

TEST(Resize, MinimisingOnlyPauses) {
    Game g;
    g.window.outerSizeLog.clear();
    const int width = g.window.clientW, height = g.window.clientH;
    g.window.minimise();
    EXPECT_EQ(g.m().Paused, -1);
    EXPECT_TRUE(g.window.outerSizeLog.empty());
    EXPECT_EQ(g.window.clientW, width);
    EXPECT_EQ(g.window.clientH, height);

    // Restoring sets the size again but the game stays paused.
    g.window.restore();
    EXPECT_EQ(g.window.outerSizeLog, FixedSize);
    EXPECT_EQ(g.m().Paused, -1);
    const Cell head = g.head();
    g.tick();
    EXPECT_EQ(g.head(), head);
}

TEST(Resize, DraggedWindowSpringsBackHeightFirst) {
    const std::pair<int, int> drags[] = {{700, 500}, {300, 200}, {608, 451}};
    for (const auto& [width, height] : drags) {
        Game g;
        g.window.outerSizeLog.clear();
        g.window.dragTo(width, height);
        EXPECT_EQ(g.window.outerSizeLog, FixedSize);
        EXPECT_EQ(g.window.clientWidth(), 608);
        EXPECT_EQ(g.window.clientHeight(), 450);
        EXPECT_EQ(g.m().Paused, 0);
        EXPECT_EQ(g.m().CellSize, 20) << "the cell size is never computed again";
    }
}

}  // namespace
}  // namespace worm::testing
