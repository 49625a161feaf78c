#include "qt/Painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

namespace worm {

namespace {

QColor ToQColor(uint32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The outline is the figure's outermost pixel ring, filled rather than
// stroked: a stroke centred on the edge lands half a pixel off, which at two
// device pixels to one shifts every outline and thins one side.
void Paint(QPainter& p, const Shape& s, const QColor& outline) {
    const QRect r = Snapped(s.figure());
    if (r.isEmpty()) return;
    const QColor fill = ToQColor(s.fillColour());
    if (s.kind() == ShapeKind::Rectangle) {
        // Straight edges need no smoothing and stay crisp.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (s.solid()) {
            p.fillRect(r, outline);
            p.fillRect(r.adjusted(1, 1, -1, -1), fill);
        } else {
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), outline);
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), outline);
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Corners of a quarter of the side, the inner ring's one pixel less.
    const auto figure = [&](const QRectF& box) {
        QPainterPath path;
        if (s.kind() == ShapeKind::Circle) {
            path.addEllipse(box);
        } else {
            const double inset = (r.width() - box.width()) / 2;
            path.addRoundedRect(box, r.width() / 4.0 - inset, r.height() / 4.0 - inset);
        }
        return path;
    };
    const QPainterPath outer = figure(QRectF(r));
    const QPainterPath inner = figure(QRectF(r).adjusted(1, 1, -1, -1));
    if (s.solid()) {
        p.fillPath(outer, outline);
        p.fillPath(inner, fill);
    } else {
        p.fillPath(outer.subtracted(inner), outline);
    }
}

}  // namespace

QRect Snapped(const Box& b) {
    return QRect(static_cast<int>(std::floor(b.left)), static_cast<int>(std::floor(b.top)),
                 static_cast<int>(std::lround(b.width)), static_cast<int>(std::lround(b.height)));
}

// One pixel round the figure for its outline's smoothing.
QRect Covered(const Box& figure) { return Snapped(figure).adjusted(-1, -1, 1, 1); }

QRect Covered(const Shape& shape) { return Covered(shape.figure()); }

void PaintScene(QPainter& painter, const Scene& scene, const QRegion& region,
                const QColor& outline) {
    // A tick asks for three cells: the other shapes are not touched.
    const auto paint = [&](const Shape& s) {
        if (s.visible() && region.intersects(Covered(s))) Paint(painter, s, outline);
    };
    ForEachShape(scene, paint);
}

}  // namespace worm
