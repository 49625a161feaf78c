#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/BeatTimer.h"
#include "platform/Controls.h"

namespace worm {

// Rings the game's tick on the beat of its timer control: asleep while the
// timer is idle or the alarm is held, and after either on the beat it would
// have kept.
class TickAlarm final : public QObject {
    Q_OBJECT

public:
    explicit TickAlarm(std::function<void()> ring);

    // Takes up the timer's interval and idleness; arms the alarm only when
    // the beat changes.
    void follow(const Timer& timer);
    // Held, the alarm sleeps as for an idle timer, whatever the timer says.
    void hold(bool held);
    void stop();
    bool armed() const { return alarm_.isActive(); }

private:
    void rearm();

    std::function<void()> ring_;
    int32_t interval_ = 0;
    bool idle_ = false;
    bool held_ = false;
    QElapsedTimer sinceStart_;
    BeatTimer beat_{[this] { return sinceStart_.elapsed(); }};
    QTimer alarm_;
};

}  // namespace worm
