#pragma once

#include <QRect>

#include "platform/Window.h"

class QPainter;
class QRegion;

namespace worm {

// A box on whole pixels: a half-pixel offset falls to the pixel above or left,
// which lines segments and food up with the walls.
QRect Snapped(const Box& box);

// The area a shape's figure covers on screen, its outline's smoothing included.
QRect Covered(const Shape& shape);

// Paints the scene's visible shapes that meet `region`, bottom layer first.
void PaintScene(QPainter& painter, const Scene& scene, const QRegion& region);

}  // namespace worm
