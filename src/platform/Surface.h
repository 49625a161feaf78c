#pragma once

#include <optional>
#include <string>

#include "Box.h"

namespace worm {

class PushButton;
class TextBox;
class Timer;

// What of a control changed.
enum class ControlProperty { Visible, Text, Interval, Idle, TakesKeys };

// The window as retained content sees it: told which areas to draw again, and
// which control changed and how, each as it happens, so it shows just that.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void invalidate(const Box& area) = 0;
    virtual void controlChanged(const PushButton& button, ControlProperty what) = 0;
    virtual void controlChanged(const TextBox& box, ControlProperty what) = 0;
    virtual void controlChanged(const Timer& timer, ControlProperty what) = 0;
    // The text of the real box that the player edits, read when the game asks
    // for it; none while the window holds no such box.
    virtual std::optional<std::string> editedText(const TextBox& box) const = 0;
};

}  // namespace worm
