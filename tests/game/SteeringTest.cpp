#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "keys/KeyCodes.h"
#include "support/Autopilot.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

// --- Keys -----------------------------------------------------------------

struct KeyCase {
    const char* name;
    int16_t key;
    int16_t pausedBefore;
    int16_t directionBefore;
    int16_t pausedAfter;
    int16_t directionAfter;
    bool closes;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The worm has taken one step to the right, so LastDirection is Right and a
// Left request is a reversal.
const KeyCase keyCases[] = {
    {"PausePauses", Key::Pause, 0, Up, -1, Up, false},
    {"PauseResumes", Key::Pause, -1, Up, 0, Up, false},
    {"SpacePauses", Key::Space, 0, Up, -1, Up, false},
    {"SpaceResumes", Key::Space, -1, Up, 0, Up, false},
    {"EscClosesAndClearsThePause", Key::Esc, -1, Up, 0, Up, true},
    {"LeftSteersAndResumes", Key::Left, -1, Up, 0, Left, false},
    {"UpSteersAndResumes", Key::Up, -1, Down, 0, Up, false},
    {"RightSteersAndResumes", Key::Right, -1, Up, 0, Right, false},
    {"DownSteersAndResumes", Key::Down, -1, Up, 0, Down, false},
    {"ReversalIsStoredAsRequested", Key::Left, 0, Right, 0, Left, false},
    {"LetterOnlyResumes", Key::Letter('A'), -1, Up, 0, Up, false},
    {"DigitOnlyResumes", Key::Digit(7), -1, Up, 0, Up, false},
    {"EnterOnlyResumes", Key::Enter, -1, Down, 0, Down, false},
    {"FunctionKeyOnlyResumes", Key::Function(1), -1, Down, 0, Down, false},
    {"LetterWhileRunningChangesNothing", Key::Letter('Q'), 0, Up, 0, Up, false},
};

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, SetsOnlyPauseAndDirection) {
    const KeyCase& k = GetParam();
    // The modifier keys play no part.
    for (int16_t shift : {0, 1, 2, 4, 7}) {
        SCOPED_TRACE(shift);
        Game g;
        g.tick();
        ASSERT_EQ(g.m().LastDirection, Right);
        const auto head = g.head();
        if (k.pausedBefore != 0) g.form.Form_KeyDown(Key::Space, 0);
        ASSERT_EQ(g.m().Paused, k.pausedBefore);
        g.m().Direction = k.directionBefore;

        g.form.Form_KeyDown(k.key, shift);

        EXPECT_EQ(g.m().Paused, k.pausedAfter);
        EXPECT_EQ(g.m().Direction, k.directionAfter);
        EXPECT_EQ(g.window.closed(), k.closes);
        // Input only asks; the tick moves.
        EXPECT_EQ(g.head(), head);
        EXPECT_EQ(g.m().LastDirection, Right);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return info.param.name; });

TEST(Keys, HeldSpaceTogglesOnEveryRepeat) {
    Game g;
    for (int16_t expected : {-1, 0, -1, 0, -1}) {
        g.form.Form_KeyDown(Key::Space, 0);
        EXPECT_EQ(g.m().Paused, expected);
    }
}

// The window keeps the platform's codes of unnamed keys off the codes the game
// acts on (Key::ActedOn), so that flag has to name every code Form_KeyDown does
// more with than resume: all 65536 codes, in the editor held open by --edit,
// where Enter acts too.
TEST(Keys, TheCodesFlaggedActedOnAreExactlyThoseTheGameActsOn) {
    std::unique_ptr<Game> g;
    for (int code = INT16_MIN; code <= INT16_MAX; ++code) {
        const auto key = static_cast<int16_t>(code);
        if (!g)
            g = std::make_unique<Game>(1, true,
                                       GameOptions{.levels = {}, .edit = true, .exports = nullptr});
        ASSERT_TRUE(g->form.Command1.visible());
        g->m().Direction = 0;
        ASSERT_EQ(g->m().Paused, 0);

        g->form.Form_KeyDown(key, 0);

        const bool acted = g->m().Paused != 0 || g->m().Direction != 0 || g->window.closed() ||
                           !g->form.Command1.visible();
        EXPECT_EQ(acted, Key::ActedOn(key)) << "code " << code;
        if (acted) g.reset();
    }
}

// --- Mouse ----------------------------------------------------------------

struct PressCase {
    const char* name;
    float dx;  // from the head shape's box corner
    float dy;
    int16_t expected;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Which way a distance points is DirectionToward's table; the game measures
// from the head shape's box corner, pointer minus corner.
const PressCase pressCases[] = {
    {"StraightRight", 5, 0, Right},
    {"StraightAbove", 0, -5, Up},
    // The drawn square sits 14.5 px below the box top: its centre is below the corner.
    {"CentreOfTheDrawnSquare", 10, 24.5f, Down},
};

class PressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressTest, SteersFromTheHeadBoxCornerAndResumes) {
    const PressCase& p = GetParam();
    for (int16_t button : {1, 2, 4}) {
        for (int16_t shift : {0, 1, 2, 7}) {
            SCOPED_TRACE(::testing::Message() << "button " << button << " shift " << shift);
            Game g;
            const Shape& head = g.form.Shape1(g.m().Segments(0, 1));
            g.form.Form_KeyDown(Key::Space, 0);
            g.m().Direction = p.expected == Up ? Down : Up;

            g.form.Form_MouseDown(button, shift, static_cast<float>(head.left()) + p.dx,
                                  static_cast<float>(head.top()) + p.dy);

            EXPECT_EQ(g.m().Direction, p.expected);
            EXPECT_EQ(g.m().Paused, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mouse, PressTest, ::testing::ValuesIn(pressCases),
                         [](const auto& info) { return info.param.name; });

struct RoundingCase {
    const char* name;
    double boxLeft;
    double boxTop;
    float x;
    float y;
    int16_t expected;
};
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

// The box corner is rounded half to even before measuring: x.5 goes to the
// even neighbour, which puts the press on the other side for half-up or floor.
const RoundingCase roundingCases[] = {
    {"TopHalfRoundsDown", 200, 180.5, 200, 180.25f, Down},
    {"TopHalfRoundsUp", 200, 181.5, 200, 181.75f, Up},
    {"LeftHalfRoundsDown", 200.5, 180, 200.25f, 180, Right},
    {"LeftHalfRoundsUp", 201.5, 180, 201.75f, 180, Left},
};

class PressRoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(PressRoundingTest, RoundsTheBoxCornerHalfToEven) {
    const RoundingCase& c = GetParam();
    Game g;
    Shape& head = g.form.Shape1(g.m().Segments(0, 1));
    head.setLeft(c.boxLeft);
    head.setTop(c.boxTop);
    g.m().Direction = c.expected == Up ? Down : Up;

    g.form.Form_MouseDown(1, 0, c.x, c.y);

    EXPECT_EQ(g.m().Direction, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Mouse, PressRoundingTest, ::testing::ValuesIn(roundingCases),
                         [](const auto& info) { return info.param.name; });

// --- Input while a level loads --------------------------------------------

enum class Load { First, LevelChange };

struct DuringLoadCase {
    const char* name;
    std::vector<std::function<void(Form1&)>> events;
    int16_t pausedAfter;
};
void PrintTo(const DuringLoadCase& c, std::ostream* os) { *os << c.name; }

void KeyDown(Form1& f, int16_t code) { f.Form_KeyDown(code, 0); }
// No head shape to measure from: the old worm is gone, the new one not drawn.
void Press(Form1& f) { f.Form_MouseDown(1, 0, 300, 300); }

const DuringLoadCase duringLoadCases[] = {
    {"SpaceKeepsThePause", {[](Form1& f) { KeyDown(f, Key::Space); }}, -1},
    {"PauseTwiceResumes",
     {[](Form1& f) { KeyDown(f, Key::Pause); }, [](Form1& f) { KeyDown(f, Key::Pause); }},
     0},
    {"ArrowResumesButItsDirectionIsLost",
     {[](Form1& f) { KeyDown(f, Key::Space); }, [](Form1& f) { KeyDown(f, Key::Down); }},
     0},
    {"ReversalIsLost", {[](Form1& f) { KeyDown(f, Key::Left); }}, 0},
    {"PressWithoutAHeadResumes", {[](Form1& f) { KeyDown(f, Key::Space); }, Press}, 0},
    {"PressThenSpacePauses", {Press, [](Form1& f) { KeyDown(f, Key::Space); }}, -1},
};

class DuringLoadTest : public ::testing::TestWithParam<std::tuple<Load, DuringLoadCase>> {};

TEST_P(DuringLoadTest, KeepsThePauseButNotTheDirection) {
    const auto& [load, c] = GetParam();
    Game g(1, load == Load::LevelChange);
    if (load == Load::LevelChange) PlayUntil(g, {.bonus = 9});

    int ranDuringLoad = 0;
    int wait = g.window.waits + 2;  // the first wait of a start-up brings the first resize
    for (const auto& event : c.events) {
        g.window.atWait(wait++, [&g, &ranDuringLoad, event] {
            ranDuringLoad += g.form.loading();
            event(g.form);
        });
    }

    if (load == Load::First)
        EXPECT_NO_THROW(g.form.Form_Load());
    else
        EXPECT_NO_THROW((PlayUntil(g, {.bonus = 10})));

    EXPECT_EQ(ranDuringLoad, static_cast<int>(c.events.size()));
    EXPECT_EQ(g.m().LevelIndex, load == Load::First ? 0 : 1);
    EXPECT_EQ(g.m().Paused, c.pausedAfter);
    EXPECT_EQ(g.m().Direction, Right);
    EXPECT_EQ(g.m().LastDirection, 0);
    EXPECT_FALSE(g.window.closed());
    EXPECT_EQ(CheckInvariants(g.form), "");
}

INSTANTIATE_TEST_SUITE_P(Input, DuringLoadTest,
                         ::testing::Combine(::testing::Values(Load::First, Load::LevelChange),
                                            ::testing::ValuesIn(duringLoadCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Load::First
                                                    ? "FirstLoad_"
                                                    : "LevelChange_") +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace worm::testing
