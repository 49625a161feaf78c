#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/SystemClock.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// On the web the zone is the JavaScript engine's (the browser's), never the
// program's own TZ. Under Node it is the process's TZ, an IANA name, which
// Node reads again whenever it is set.
// clang-format off
EM_JS(void, SaveNodeZone, (), { Module["savedZone"] = process.env.TZ; });
EM_JS(void, SetNodeZone, (const char* tz), { process.env.TZ = UTF8ToString(tz); });
EM_JS(void, RestoreNodeZone, (), {
    if (Module["savedZone"] === undefined) delete process.env.TZ;
    else process.env.TZ = Module["savedZone"];
});
// clang-format on
#endif

namespace worm::testing {
namespace {

constexpr double Day = 24 * 3600;

// The time zone is the environment's TZ, which each system's C library reads
// in its own way (tzset, _tzset): set it, then give it back.
class SystemClockZone : public ::testing::Test {
protected:
#if defined(__EMSCRIPTEN__)
    void SetUp() override { SaveNodeZone(); }
    void TearDown() override { RestoreNodeZone(); }
    static void SetZone(const std::string& tz) { SetNodeZone(tz.c_str()); }
#else
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override { SetZone(saved_); }

    static void SetZone(const std::optional<std::string>& tz) {
#if defined(_WIN32)
        _putenv_s("TZ", tz ? tz->c_str() : "");
        _tzset();
#else
        if (tz)
            setenv("TZ", tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }

private:
    std::optional<std::string> saved_;
#endif
};

double UtcSecondsOfDay() {
    using namespace std::chrono;
    const double sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
    return sinceEpoch - Day * static_cast<long long>(sinceEpoch / Day);
}

// x brought into [-Day / 2, Day / 2): a difference of times of day across midnight.
double AroundZero(double x) {
    while (x >= Day / 2) x -= Day;
    while (x < -Day / 2) x += Day;
    return x;
}

// The local time of day, read through localtime_r on Unix and localtime_s on
// Windows, is the time of day in UTC moved by the zone's offset, to the
// fraction of a second.
TEST_F(SystemClockZone, TimeOfDayIsUtcMovedByTheZone) {
    const struct {
        const char* tz;  // POSIX form: the offset is UTC minus local time
        double offset;   // local time minus UTC, in seconds
    } cases[] = {
#if defined(__EMSCRIPTEN__)
        // IANA names, of zones without summer time; Etc/GMT's sign is POSIX's.
        {"UTC", 0},
        {"Etc/GMT-3", 3 * 3600},
        {"Asia/Kolkata", 5 * 3600 + 30 * 60},
        {"Pacific/Marquesas", -(9 * 3600 + 30 * 60)},
        {"Etc/GMT-12", 12 * 3600},
#else
        {"UTC0", 0},
        {"WRM-3", 3 * 3600},
        {"WRM+5:30", -(5 * 3600 + 30 * 60)},
        {"WRM-12", 12 * 3600},
#endif
    };
    SystemClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        SetZone(c.tz);
        const double before = UtcSecondsOfDay();
        const double local = clock.secondsSinceMidnight();
        const double after = UtcSecondsOfDay();
        EXPECT_GE(local, 0);
        EXPECT_LT(local, Day);
        // Between the two UTC readings, once moved by the offset (and a
        // millisecond either side for the sums' rounding).
        const double sinceBefore = AroundZero(local - c.offset - before);
        EXPECT_GE(sinceBefore, -0.001);
        EXPECT_LE(sinceBefore, AroundZero(after - before) + 0.001);
    }
}

}  // namespace
}  // namespace worm::testing
