#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Box.h"
#include "Surface.h"

namespace worm {

// Retained state of a control of kind `Kind`; the window hears of each change
// as it happens, naming the control and what of it changed.
template <class Kind>
class Control {
public:
    const Box& box() const { return box_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) {
        if (std::exchange(visible_, v) != v) changed(ControlProperty::Visible);
    }

protected:
    Control(Box box, bool visible, Surface* surface)
        : box_(box), visible_(visible), surface_(surface) {}

    void changed(ControlProperty what) const {
        if (surface_ != nullptr) surface_->controlChanged(static_cast<const Kind&>(*this), what);
    }
    Surface* surface() const { return surface_; }

private:
    Box box_;
    bool visible_;
    Surface* surface_;
};

class PushButton : public Control<PushButton> {
public:
    PushButton(std::string caption, Box box, bool visible, Surface* surface)
        : Control(box, visible, surface), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }

    // Whether keys may reach the button, as they reach a button with the
    // focus (Space clicks it). Without them only the mouse clicks it.
    bool takesKeys() const { return takesKeys_; }
    void setTakesKeys(bool takes) {
        if (std::exchange(takesKeys_, takes) != takes) changed(ControlProperty::TakesKeys);
    }

private:
    std::string caption_;
    bool takesKeys_ = true;
};

// A multi-line text box. The player may edit the real box: its text is then
// the window's, read when asked for, and only setText writes the real box.
class TextBox : public Control<TextBox> {
public:
    TextBox(std::string text, Box box, bool visible, Surface* surface)
        : Control(box, visible, surface), text_(std::move(text)) {}

    // The text as it stands: the real box's, with the player's edits, or the
    // text set last while there is no real box.
    std::string text() const {
        if (surface() != nullptr)
            if (auto edited = surface()->editedText(*this)) return std::move(*edited);
        return text_;
    }
    // The text set last, which the window writes into the real box.
    const std::string& textSet() const { return text_; }

    // Replaces the whole text, also what the player typed since.
    void setText(std::string text) {
        const bool showing = text == this->text();
        text_ = std::move(text);
        if (!showing) changed(ControlProperty::Text);
    }

private:
    std::string text_;
};

// A periodic timer; an interval of 0 delivers no ticks.
class Timer {
public:
    explicit Timer(Surface* surface) : surface_(surface) {}
    int32_t interval() const { return interval_; }
    void setInterval(int32_t ms) {
        if (std::exchange(interval_, ms) != ms) changed(ControlProperty::Interval);
    }

    // Idle: every tick would do nothing for now. The window may sleep through
    // them, as long as the ticks keep their rhythm when it wakes.
    bool idle() const { return idle_; }
    void setIdle(bool idle) {
        if (std::exchange(idle_, idle) != idle) changed(ControlProperty::Idle);
    }

private:
    void changed(ControlProperty what) const {
        if (surface_ != nullptr) surface_->controlChanged(*this, what);
    }

    int32_t interval_ = 0;
    bool idle_ = false;
    Surface* surface_;
};

}  // namespace worm
