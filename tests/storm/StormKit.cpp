/*
 * Supplies what every storm shares: a seeded Dice that draws key codes and pointer coordinates, a
 * Chronicle that keeps the last sixteen event texts for a failure message, and a crash report that
 * prints the running seed and event when the process dies. ReportRunning is to be called before
 * each event so that the signal handler or sanitizer callback installed by InstallCrashReport
 * names the right one. EnvNumber sizes runs from the environment but refuses WORM_LONG_* names
 * outside a long suite. CheckLevelAndPace and CheckNewLevel return "" when the game's course
 * holds, otherwise the broken rule in words.
 */
#include "storm/StormKit.h"

#include <unistd.h>

#include "support/Sanitizers.h"
#if WORM_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <string_view>

#include "keys/KeyCodes.h"
#include "rules/Numbers.h"
#include "rules/Step.h"
#include "support/Game.h"

namespace worm::testing {

namespace {

// Written by ReportRunning and read by WriteRunning from a signal handler or sanitizer death
// callback, hence atomic.
std::atomic<uint64_t> runningSeed{0};
std::atomic<long> runningEvent{0};
const char* replayVariable = "WORM_STORM_SEED";

// Async-signal-safe: digits by hand, one write.
void WriteRunning() {
    char text[160] = "\nstorm crashed in seed ";
    size_t n = std::strlen(text);
    const auto put = [&](unsigned long long v) {
        char digits[24];
        int k = 0;
        // A do-while, so a value of 0 still writes the digit "0"; digits come out lowest first and
        // are copied back reversed.
        do digits[k++] = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0);
        while (k > 0) text[n++] = digits[--k];
    };
    put(runningSeed.load());
    const char* middle = " event ";
    for (const char* c = middle; *c != 0; ++c) text[n++] = *c;
    put(static_cast<unsigned long long>(runningEvent.load()));
    const auto add = [&](const char* s) {
        // Stops 24 bytes short of the buffer's end, leaving room for the seed's at most 20 digits
        // and the newline written after it.
        for (const char* c = s; *c != 0 && n < sizeof text - 24; ++c) text[n++] = *c;
    };
    add(" (replay with ");
    add(replayVariable);
    add("=");
    put(runningSeed.load());
    add(")");
    text[n++] = '\n';
    if (write(2, text, n) < 0) return;
}

constexpr int DeadlySignals[] = {
    SIGSEGV, SIGABRT, SIGFPE, SIGILL,
#if defined(SIGBUS)  // Windows has no bus error
    SIGBUS,
#endif
};

extern "C" void OnDeadlySignal(int signal) {
    WriteRunning();
    // Restores the default action and raises the signal again, so the process still dies by that
    // signal after the report.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int Dice::keyCode() {
    static constexpr int Odd[] = {0,  -1, 8,  9,   13,  16,  17,  18,    20,
                                  33, 36, 41, 112, 127, 255, 256, 32767, -32768};
    // Of the 100 picks: 40 arrows, 15 Space or Pause, 15 letters, 8 digits, 10 any 16-bit value,
    // 12 a value from Odd.
    const int pick = uniform(0, 99);
    if (pick < 40) return uniform(Key::Left, Key::Down);
    if (pick < 55) return uniform(0, 1) ? Key::Space : Key::Pause;
    if (pick < 70) return uniform(Key::Letter('A'), Key::Letter('Z'));
    if (pick < 78) return uniform(Key::Digit(0), Key::Digit(9));
    if (pick < 88) return uniform(Int16Min, Int16Max);
    return Odd[uniform(0, static_cast<int>(std::size(Odd)) - 1)];
}

float Dice::coordinate(const Module1& m, int width, int height, bool vertical) {
    const int extent = vertical ? height : width;
    static constexpr float Extremes[] = {FLT_MAX,      -FLT_MAX,
                                         1e30f,        -1e30f,
                                         65536.f,      -32769.f,
                                         32767.5f,     -0.0f,
                                         FLT_TRUE_MIN, -FLT_TRUE_MIN,
                                         FLT_MIN,      INFINITY,
                                         -INFINITY,    std::numeric_limits<float>::quiet_NaN()};
    // Cases 0 to 4, half the draws, land inside the extent: width 640 and real() 0.5 give 320.
    switch (uniform(0, 9)) {
        case 5:
            return -static_cast<float>(real() * 1000);
        case 6:
            return static_cast<float>(extent + real() * 2000);
        case 7:
            return Extremes[uniform(0, static_cast<int>(std::size(Extremes)) - 1)];
        // The field's edges: the first cell's corner, or the client area's last pixel.
        case 8: {
            const Point corner = EditorPoint(m, 0, 0, width, height, 0, 0);
            return static_cast<float>(uniform(0, 1) ? (vertical ? corner.y : corner.x)
                                                    : extent - 1);
        }
        // The spare row or column of the wall grid.
        case 9: {
            // Cell (FieldRows, FieldCols) is one past the field's last row and column.
            const Point p = inCell(m, m.FieldRows, m.FieldCols, width, height);
            return static_cast<float>(vertical ? p.y : p.x);
        }
        default:
            return static_cast<float>(real() * extent);
    }
}

void Chronicle::note(std::string event) {
    recent_.push_back(std::move(event));
    // Only the last 16 events are kept; the oldest is dropped first.
    if (recent_.size() > 16) recent_.pop_front();
}

std::string Chronicle::failure(uint64_t seed, long index, const std::string& why,
                               const std::string& replay) const {
    std::ostringstream s;
    s << "seed " << seed << " event " << index << ": " << why << "\n  replay with " << replay
      << "\n  last events:";
    for (const std::string& r : recent_) s << "\n    " << r;
    return s.str();
}

void InstallCrashReport(const char* replay) {
    // Only the pointer is kept, so the string must stay alive as long as a crash can be reported.
    replayVariable = replay;
    for (int signal : DeadlySignals) std::signal(signal, OnDeadlySignal);
#if WORM_ASAN
    __sanitizer_set_death_callback(WriteRunning);
#endif
}

void ReportRunning(uint64_t seed, long event) {
    runningSeed.store(seed, std::memory_order_relaxed);
    runningEvent.store(event, std::memory_order_relaxed);
}

bool IsLongSuite(const std::string& suite) {
    // The pattern the test registration labels long by (tests/HeadlessSources.cmake).
    static const std::regex pattern(WORM_LONG_SUITE);
    // The regex is compiled once; regex_search matches anywhere in the name, so any anchoring
    // comes from the pattern itself.
    return std::regex_search(suite, pattern);
}

long EnvNumber(const char* name, long otherwise) {
    // Its suite's name is all that keeps a long run out of the test command,
    // so one that reads its size elsewhere fails at once.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // With no current test, a long run's size fails as well.
    if (std::string_view(name).starts_with("WORM_LONG_") &&
        (test == nullptr || !IsLongSuite(test->test_suite_name()))) {
        ADD_FAILURE() << name << " sizes a long run, which belongs in a suite named Long<Name>";
        // ADD_FAILURE is nonfatal, so the caller goes on with a run of size 0.
        return 0;
    }
    const char* v = std::getenv(name);
    // Base 10; a set value that is not a number reads as 0.
    return v != nullptr ? std::strtol(v, nullptr, 10) : otherwise;
}

int32_t IntervalFor(int bonus) {
    int32_t ms = 300;
    // One halving per full 110 points: Bonus 230 halves twice, a Bonus under 110 or negative keeps
    // 300; the loop stops once ms reaches 0.
    for (int wraps = bonus / 110; wraps > 0 && ms > 0; --wraps) ms = HalveInterval(ms);
    return ms;
}

std::string CheckLevelAndPace(const Form1& form) {
    const Module1& m = form.state;
    // Bonus 125 gives 12 % 11, level 1.
    if (m.LevelIndex != m.Bonus / 10 % 11)
        return "LevelIndex " + std::to_string(m.LevelIndex) + " at Bonus " +
               std::to_string(m.Bonus);
    if (form.Timer1.interval() != IntervalFor(m.Bonus))
        return "interval " + std::to_string(form.Timer1.interval()) + " at Bonus " +
               std::to_string(m.Bonus);
    return {};
}

std::string CheckNewLevel(const Form1& form) {
    const Module1& m = form.state;
    // Segment 1 is the head; a new level has ten segments and no last direction yet.
    if (m.Segments.n() != 10 || SegmentCell(m.Segments, 1) != Cell{10, 11} ||
        m.Direction != Right || m.LastDirection != 0)
        return "the new level does not start at the start position heading right";
    if (form.Shape4.count() != WallsOfMap(m.LevelIndex) || m.WallCount != WallsOfMap(m.LevelIndex))
        return "level " + std::to_string(m.LevelIndex) + " has " +
               std::to_string(form.Shape4.count()) + " wall shapes";
    return {};
}

}  // namespace worm::testing
