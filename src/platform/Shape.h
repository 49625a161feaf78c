#pragma once

#include <cstdint>

#include "Box.h"
#include "Colour.h"
#include "Surface.h"

namespace worm {

enum class ShapeKind { Rectangle, RoundedSquare, Circle };

// One retained figure. The game only sets properties; the window draws it and
// is told which areas changed, so it repaints nothing else.
class Shape {
public:
    Shape(ShapeKind kind, bool solid, Box box, uint32_t fillColour, Surface* surface = nullptr)
        : kind_(kind), solid_(solid), box_(box), fillColour_(fillColour), surface_(surface) {}

    ShapeKind kind() const { return kind_; }
    bool solid() const { return solid_; }
    const Box& box() const { return box_; }
    double left() const { return box_.left; }
    double top() const { return box_.top; }
    double width() const { return box_.width; }
    double height() const { return box_.height; }
    uint32_t fillColour() const { return fillColour_; }
    bool visible() const { return visible_; }

    void setLeft(double v) { change(box_.left, v); }
    void setTop(double v) { change(box_.top, v); }
    void setWidth(double v) { change(box_.width, v); }
    void setHeight(double v) { change(box_.height, v); }
    void setFillColour(uint32_t c) { change(fillColour_, c); }
    void setVisible(bool v) { change(visible_, v); }

    // The drawn figure: a rectangle fills its box; a rounded square or a
    // circle takes the box's smaller side and sits centred in it.
    Box figure() const {
        if (kind_ == ShapeKind::Rectangle) return box_;
        const double side = box_.width < box_.height ? box_.width : box_.height;
        return {box_.left + (box_.width - side) / 2, box_.top + (box_.height - side) / 2, side,
                side};
    }

    // Asks the window to draw this shape again, as after a change of stacking.
    void redraw() const {
        if (visible_ && surface_ != nullptr) surface_->invalidate(figure());
    }

    // A hidden copy with every other property of this one.
    Shape hiddenCopy() const {
        Shape copy = *this;
        copy.visible_ = false;
        return copy;
    }

private:
    // Sets one property and asks the window to repaint what it moved or hid.
    template <typename T>
    void change(T& property, T value) {
        const Shape before = *this;
        property = value;
        if (surface_ == nullptr || (!before.visible_ && !visible_)) return;
        if (before.box_ == box_ && before.fillColour_ == fillColour_ && before.visible_ == visible_)
            return;
        if (before.visible_) surface_->invalidate(before.figure());
        if (visible_) surface_->invalidate(figure());
    }

    ShapeKind kind_;
    bool solid_;
    Box box_;
    uint32_t fillColour_;
    bool visible_ = false;
    Surface* surface_;
};

}  // namespace worm
