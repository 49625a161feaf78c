#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Box.h"
#include "Surface.h"

namespace worm {

// Retained state of a control; the window mirrors it onto the real widget.
class Control {
public:
    Control(Box box, bool visible, Surface* surface)
        : box_(box), visible_(visible), surface_(surface) {}

    const Box& box() const { return box_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) {
        if (std::exchange(visible_, v) != v) changed();
    }

protected:
    void changed() {
        if (surface_ != nullptr) surface_->controlsChanged();
    }

private:
    Box box_;
    bool visible_;
    Surface* surface_;
};

class PushButton : public Control {
public:
    PushButton(std::string caption, Box box, bool visible, Surface* surface)
        : Control(box, visible, surface), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }

private:
    std::string caption_;
};

// A multi-line text box. The player may type into the real box; its text
// here follows that, and only setText writes the real box.
class TextBox : public Control {
public:
    TextBox(std::string text, Box box, bool visible, Surface* surface)
        : Control(box, visible, surface), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

    // Replaces the whole text, also what the player typed since.
    void setText(std::string text) {
        if (text != text_) text_ = std::move(text), changed();
    }

    // The real box's text after the player edited it; nothing to write back.
    void typed(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

// A periodic timer; an interval of 0 delivers no ticks.
class Timer {
public:
    explicit Timer(Surface* surface) : surface_(surface) {}
    int32_t interval() const { return interval_; }
    void setInterval(int32_t ms) {
        if (std::exchange(interval_, ms) != ms && surface_ != nullptr) surface_->controlsChanged();
    }

    // Idle: every tick would do nothing for now. The window may sleep through
    // them, as long as the ticks keep their rhythm when it wakes.
    bool idle() const { return idle_; }
    void setIdle(bool idle) {
        if (std::exchange(idle_, idle) != idle && surface_ != nullptr) surface_->controlsChanged();
    }

private:
    int32_t interval_ = 0;
    bool idle_ = false;
    Surface* surface_;
};

}  // namespace worm
