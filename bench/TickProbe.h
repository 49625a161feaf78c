#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "game/Form1.h"
#include "platform/MixingRandom.h"
#include "platform/SystemClock.h"
#include "platform/Window.h"
#include "qt/QtWindow.h"

namespace worm::bench {

// Stands between the Qt window and the form: every event goes on to the form
// unchanged, and each tick calls `before` and `after` around it, with the
// time it was delivered.
class TickProbe final : public FormEvents {
public:
    using Clock = std::chrono::steady_clock;
    std::function<void(Clock::time_point)> before = [](Clock::time_point) {};
    std::function<void()> after = [] {};

    TickProbe(QtWindow& window, Form1& form) : form_(form) {
        const Scene scene = window.scene();
        window.attach(scene, *this);
    }

    void Form_Resize() override { form_.Form_Resize(); }
    void Form_KeyDown(int16_t KeyCode, int16_t Shift) override {
        form_.Form_KeyDown(KeyCode, Shift);
    }
    void Form_MouseDown(int16_t Button, int16_t Shift, float x, float Y) override {
        form_.Form_MouseDown(Button, Shift, x, Y);
    }
    void Form_MouseUp(int16_t Button, int16_t Shift, float x, float Y) override {
        form_.Form_MouseUp(Button, Shift, x, Y);
    }
    void Command1_Click() override { form_.Command1_Click(); }
    void Timer1_Timer() override {
        before(Clock::now());
        form_.Timer1_Timer();
        after();
    }

private:
    Form1& form_;
};

// The program's own parts on the real window; needs the QApplication first.
struct QtGame {
    explicit QtGame(uint64_t seed) : random(seed) {}
    SystemClock clock;
    MixingRandom random;
    QtWindow window;
    Form1 form{window, clock, random};
};

}  // namespace worm::bench
