#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "game/Form1.h"
#include "support/EditorPoint.h"

// What every storm needs, headless or in the real window: the seeded dice,
// the record of the last events for a failure's text, the crash report that
// names the seed, and the checks of the game's course that hold between events.
namespace worm::testing {

// Every decision of a storm comes from here, so a seed replays its events.
class Dice {
public:
    explicit Dice(uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ULL + 12345) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    bool chance(double p) { return real() < p; }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[uniform(0, static_cast<int>(N) - 1)];
    }

    // A key code of every kind: mostly arrows, Space and Pause, letters and
    // digits; else any 16-bit number or an odd one.
    int keyCode();
    // A pointer coordinate in a client area `width` by `height` pixels, on
    // its vertical axis or its horizontal one: mostly inside, else negative,
    // far out, a float's extremes, NaN, the field's edges, or the wall grid's
    // spare row or column, as the editor maps them.
    float coordinate(const Module1& m, int width, int height, bool vertical);
    // A pointer position anywhere in cell (r, c) of the editor's grid, in a
    // client area `width` by `height` pixels.
    Point inCell(const Module1& m, int r, int c, int width, int height) {
        return EditorPoint(m, r, c, width, height, real(), real());
    }

private:
    std::mt19937_64 rng_;
};

// The last events sent, for the failure text.
class Chronicle {
public:
    void note(std::string event);
    // "seed S event I: why", how to replay it, and the last events.
    std::string failure(uint64_t seed, long index, const std::string& why,
                        const std::string& replay) const;

private:
    std::deque<std::string> recent_;
};

// On a crash (or a sanitizer's report), names the seed and event that were
// running, and the variable that replays the seed.
void InstallCrashReport(const char* replayVariable = "WORM_STORM_SEED");
void ReportRunning(uint64_t seed, long event);

// A number from the environment, for a run's size or seed; `otherwise` when
// unset. A long run's size (WORM_LONG_*) is read only in a suite named
// Long<Name>: elsewhere the case fails and the size is 0.
long EnvNumber(const char* name, long otherwise);
// Whether a suite's name marks its cases as long runs: Long<Name>.
bool IsLongSuite(const std::string& suite);

// The interval after the wraps that a Bonus implies: 300 halved once per 110 points.
int32_t IntervalFor(int bonus);

// The level and the pace follow the Bonus: level Bonus / 10 of the eleven,
// and the interval halved at every wrap. Only a storm's game earns its Bonus
// from the start on the built-in maps; the headless tests jump to a level or
// play their own maps, so this stays out of CheckInvariants.
std::string CheckLevelAndPace(const Form1& form);

// A level change has just ended: the worm starts again at the start
// position heading right, among the walls of the new map.
std::string CheckNewLevel(const Form1& form);

}  // namespace worm::testing
