#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace worm {

// When the game's timer ticks. It keeps a beat: ticks fall due one interval
// apart from the moment the interval was set. Idle, it asks for no wake-up at
// all; awake again, its next tick is the next beat it would have kept, so a
// held Space, which toggles the pause on every repeat, cannot hold the worm
// still. The window arms an alarm for untilNext() whenever follow() reports
// a change, lets it ring every interval after that, and calls fire() when it
// rings.
class BeatTimer {
public:
    // Milliseconds on a clock that never goes back.
    using TimeSource = std::function<int64_t()>;

    explicit BeatTimer(TimeSource now) : now_(std::move(now)) {}

    // Follows the game's timer. A new interval starts a new beat from now;
    // idleness alone keeps the old one. An interval of 0 never ticks. True if
    // the next tick is now due at another time than before.
    bool follow(int32_t interval, bool idle);

    int32_t interval() const { return interval_; }

    // For good: the window has closed.
    void stop();

    // How long until the next tick falls due; none while idle, stopped or at
    // interval 0.
    std::optional<int64_t> untilNext() const;

    // The alarm rang: true if a tick is due now. The beat then moves on to
    // its next tick after now; ticks missed meanwhile are dropped.
    bool fire();

private:
    bool running() const { return interval_ > 0 && !idle_ && !stopped_; }
    // The first beat at or after `now`.
    void catchUp(int64_t now);

    TimeSource now_;
    int32_t interval_ = 0;
    bool idle_ = false;
    bool stopped_ = false;
    int64_t due_ = 0;  // the next beat, on the time source's clock
};

}  // namespace worm
