#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "qt/Painting.h"

namespace worm::testing {
namespace {

// Two walls far apart on a white image, the window's paint region covering
// only the first: the second is not painted at all.
TEST(PaintScene, PaintsOnlyTheShapesThatMeetTheRegion) {
    Shape near(ShapeKind::Rectangle, true, {10, 10, 20, 20}, Rgb(0, 128, 0));
    Shape far(ShapeKind::Rectangle, true, {200, 100, 20, 20}, Rgb(0, 128, 0));
    near.setVisible(true);
    far.setVisible(true);
    Scene scene;
    scene.layers = {&near, &far};

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Unclipped, so a shape painted outside the region would show.
        PaintScene(painter, scene, QRegion(Covered(near)), Qt::black);
    }
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));  // its outline
    EXPECT_EQ(image.pixelColor(210, 110), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(200, 100), QColor(Qt::white));
}

// A figure is painted when the region touches only its outline's smoothing
// margin, and not when the region ends just short of that.
TEST(PaintScene, ARegionAtTheFiguresEdgeStillPaintsIt) {
    Shape wall(ShapeKind::Rectangle, true, {100, 100, 20, 20}, Rgb(0, 128, 0));
    wall.setVisible(true);
    Scene scene;
    scene.layers = {&wall};
    const struct {
        QRect region;
        bool painted;
    } cases[] = {
        {QRect(120, 100, 5, 5), true},   // the column right of the figure
        {QRect(121, 100, 5, 5), false},  // one beyond it
        {QRect(95, 95, 5, 5), true},     // the pixel diagonally above and left
        {QRect(90, 90, 5, 5), false},
    };
    for (const auto& c : cases) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintScene(painter, scene, QRegion(c.region), Qt::black);
        }
        EXPECT_EQ(image.pixelColor(110, 110) != QColor(Qt::white), c.painted)
            << c.region.x() << "," << c.region.y();
    }
}

}  // namespace
}  // namespace worm::testing
