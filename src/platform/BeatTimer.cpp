/*
 * Tracks when the next tick falls due: a new interval in follow restarts the beat, while waking
 * and firing move it forward by whole intervals through catchUp.
 */
#include "BeatTimer.h"

namespace worm {

bool BeatTimer::follow(int32_t interval, bool idle) {
    if (stopped_) return false;
    const int64_t now = now_();
    if (interval != interval_) {
        interval_ = interval;
        idle_ = idle;
        due_ = now + interval_;
        return true;
    }
    if (idle == idle_) return false;
    idle_ = idle;
    if (running()) catchUp(now);
    return interval_ > 0;
}

void BeatTimer::stop() { stopped_ = true; }

std::optional<int64_t> BeatTimer::untilNext() const {
    if (!running()) return std::nullopt;
    const int64_t wait = due_ - now_();
    return wait > 0 ? wait : 0;
}

bool BeatTimer::fire() {
    if (!running()) return false;
    const int64_t now = now_();
    if (now < due_) return false;
    due_ += interval_;
    // Passing now + 1 puts the next due time strictly after now.
    catchUp(now + 1);
    return true;
}

void BeatTimer::catchUp(int64_t now) {
    if (due_ >= now) return;
    const int64_t late = now - due_;
    // Rounds the lateness up to whole intervals: due 100, interval 40, now 185 gives late 85, so 3
    // intervals and due 220.
    due_ += (late + interval_ - 1) / interval_ * interval_;
}

}  // namespace worm
