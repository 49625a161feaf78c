#include "qt/TickAlarm.h"

#include <utility>

namespace worm {

TickAlarm::TickAlarm(std::function<void()> ring) : ring_(std::move(ring)) {
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, [this] {
        // After the wait for the first tick, one ring every interval.
        if (alarm_.interval() != beat_.interval()) alarm_.setInterval(beat_.interval());
        if (beat_.fire()) ring_();
    });
    sinceStart_.start();
}

void TickAlarm::follow(const Timer& timer) {
    interval_ = timer.interval();
    idle_ = timer.idle();
    rearm();
}

void TickAlarm::hold(bool held) {
    held_ = held;
    rearm();
}

void TickAlarm::rearm() {
    // Armed only when the beat changes: in between, Qt's periodic timer keeps
    // the rhythm more finely than waits in whole milliseconds would.
    if (!beat_.follow(interval_, idle_ || held_)) return;
    if (const std::optional<int64_t> wait = beat_.untilNext())
        alarm_.start(static_cast<int>(*wait));
    else
        alarm_.stop();
}

void TickAlarm::stop() {
    beat_.stop();
    alarm_.stop();
}

}  // namespace worm
