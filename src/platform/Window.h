#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Controls.h"
#include "Shape.h"
#include "ShapeArray.h"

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

// The raised copy of a shape array, drawn as a layer of its own.
struct RaisedOf {
    const ShapeArray* array;
};

// Everything the window shows and runs, owned by the form.
struct Scene {
    using Layer = std::variant<const Shape*, const ShapeArray*, RaisedOf>;
    std::vector<Layer> layers;  // drawn bottom first
    const PushButton* button = nullptr;
    TextBox* textBox = nullptr;
    const Timer* timer = nullptr;
};

// 15 twips to the pixel on the reference display; whole pixels round half to even.
constexpr int TwipsPerPixel = 15;
inline int PixelsFromTwips(int twips) {
    return static_cast<int>(std::nearbyint(twips / double(TwipsPerPixel)));
}

// What the game asks of its one top-level window.
class Window : public Surface {
public:
    virtual void attach(const Scene& scene, FormEvents& handlers) = 0;

    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;

    // The client area in whole pixels; the width is 0 while minimised.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    virtual void setClientSize(int width, int height) = 0;
    // The outer size set below never leaves less client area than this.
    virtual void setMinimumClientSize(int width, int height) = 0;
    virtual void setOuterHeight(int twips) = 0;
    virtual void setOuterWidth(int twips) = 0;

    virtual void show() = 0;
    virtual void close() = 0;
    virtual bool closed() const = 0;

    // Handles the events that are pending, then waits up to maxWait seconds
    // for another one to arrive.
    virtual void handlePendingEvents(double maxWait) = 0;

    // A modal box titled "Worm" with one OK button and no icon.
    virtual void messageBox(const std::string& prompt) = 0;
};

}  // namespace worm
