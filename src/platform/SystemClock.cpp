/*
 * Reads the system clock once and turns that instant into local seconds since midnight, keeping
 * the fraction of a second that the calendar conversion drops.
 */
#include "SystemClock.h"

#include <chrono>
#include <ctime>

namespace worm {

namespace {

// The local calendar time of t, by each system's thread-safe call.
std::tm LocalTime(std::time_t t) {
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#elif defined(__unix__) || defined(__APPLE__)
    localtime_r(&t, &local);
#else
    local = *std::localtime(&t);
#endif
    return local;
}

}  // namespace

double SystemClock::secondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::tm local = LocalTime(system_clock::to_time_t(now));
    // The part below a whole second: an instant 12.345 s after the epoch truncates to 12 s,
    // leaving 0.345.
    const double fraction =
        duration<double>(now.time_since_epoch() - duration_cast<seconds>(now.time_since_epoch()))
            .count();
    // For example, 13:05:07 with 0.25 s gives 46800 + 300 + 7 + 0.25 = 47107.25.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace worm
