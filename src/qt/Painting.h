#pragma once

#include <QRect>

#include "platform/Window.h"

class QColor;
class QPainter;
class QRegion;

namespace worm {

// A box on whole pixels: a half-pixel offset falls to the pixel above or left,
// which lines segments and food up with the walls.
QRect Snapped(const Box& box);

// The area a figure covers on screen, its outline's smoothing included: what
// a change of it repaints.
QRect Covered(const Box& figure);
QRect Covered(const Shape& shape);

// Paints the scene's visible shapes that meet `region`, bottom layer first,
// every outline (the field frame's too) in `outline`.
void PaintScene(QPainter& painter, const Scene& scene, const QRegion& region,
                const QColor& outline);

}  // namespace worm
