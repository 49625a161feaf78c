#pragma once

#include <cstdint>

namespace worm {

// The handlers a window calls for its events.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void Form_Resize() = 0;
    virtual void Form_KeyDown(int16_t KeyCode, int16_t Shift) = 0;
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float x, float Y) = 0;
    virtual void Form_MouseUp(int16_t Button, int16_t Shift, float x, float Y) = 0;
    virtual void Command1_Click() = 0;
    virtual void Timer1_Timer() = 0;
};

}  // namespace worm
