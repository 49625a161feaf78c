#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "game/Form1.h"
#include "qt/QtWindow.h"
#include "support/Fakes.h"

namespace worm::testing {
namespace {

// The window at a device pixel ratio of 2, as on a high-density screen; ctest
// sets QT_SCALE_FACTOR=2 for this program.
class ScaledWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form.Form_Load();
        shot = window.widget().grab().toImage();
    }

    // The colour at a logical position, read from the device pixel that the
    // position covers.
    QColor At(double x, double y) const {
        const double ratio = shot.devicePixelRatio();
        return shot.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    }

    QtWindow window;
    FakeClock clock;
    FakeRandom random;
    Form1 form{window, clock, random};
    QImage shot;
};

TEST_F(ScaledWindow, KeepsItsSizeInLogicalPixels) {
    ASSERT_EQ(window.widget().devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 is not in force";
    // The outer size is the game's, 608 by 450, whatever frame the platform
    // draws round the client area.
    EXPECT_EQ(window.widget().frameGeometry().size(), QSize(608, 450));
    EXPECT_EQ(form.state.CellSize, 20);
    EXPECT_EQ(shot.devicePixelRatio(), 2.0);
    EXPECT_EQ(shot.size(), window.widget().size() * 2);
}

TEST_F(ScaledWindow, DrawsTheWormAtDeviceResolution) {
    ASSERT_EQ(shot.devicePixelRatio(), 2.0);
    // The head's centre, logical (210, 204), is device pixel (420, 408).
    EXPECT_EQ(At(210, 204), QColor(0, 128, 128));
    EXPECT_EQ(shot.pixelColor(420, 408), QColor(0, 128, 128));
    // The segment behind it has the body colour.
    EXPECT_EQ(At(190, 204), QColor(0, 192, 192));
}

TEST_F(ScaledWindow, DrawsTheHeadsOutlineWithoutBlur) {
    ASSERT_EQ(shot.devicePixelRatio(), 2.0);
    // Down through the middle of the head's top edge, logical y 193 to 195:
    // the 1-pixel outline covers device rows 388 and 389 in solid black, with
    // no blend on either side.
    const QColor background = At(300, 420);  // below the field, nothing drawn
    const struct {
        int deviceY;
        QColor colour;
    } column[] = {{386, background}, {387, background},          {388, Qt::black},
                  {389, Qt::black},  {390, QColor(0, 128, 128)}, {391, QColor(0, 128, 128)}};
    for (const auto& p : column)
        EXPECT_EQ(shot.pixelColor(420, p.deviceY), p.colour) << "device row " << p.deviceY;
}

// Every outline is one logical pixel, so two device pixels, on all four sides,
// and lies on its figure's edge: the frame spans logical x 0 to 599 and y 12
// to 375; the tail's square x 20 to 39 and the head's y 194 to 213.
TEST_F(ScaledWindow, OutlinesAreTwoDevicePixelsOnEverySide) {
    ASSERT_EQ(shot.devicePixelRatio(), 2.0);
    const QColor black(Qt::black);
    const QColor head(0, 128, 128);
    const QColor body(0, 192, 192);
    const QColor background = At(300, 420);
    const struct {
        const char* edge;
        int x, y;  // device pixels
        QColor colour;
    } samples[] = {
        {"frame left", 0, 400, black},
        {"frame left", 1, 400, black},
        {"frame left, inside", 2, 400, background},
        {"frame right", 1199, 400, black},
        {"frame right", 1198, 400, black},
        {"frame right, inside", 1197, 400, background},
        {"frame top", 300, 24, black},
        {"frame top", 300, 25, black},
        {"frame top, inside", 300, 26, background},
        {"frame bottom", 300, 751, black},
        {"frame bottom", 300, 750, black},
        {"frame bottom, inside", 300, 749, background},
        {"tail left, outside", 39, 408, background},
        {"tail left", 40, 408, black},
        {"tail left", 41, 408, black},
        {"tail left, inside", 42, 408, body},
        {"head bottom", 420, 427, black},
        {"head bottom", 420, 426, black},
        {"head bottom, inside", 420, 425, head},
    };
    for (const auto& s : samples)
        EXPECT_EQ(shot.pixelColor(s.x, s.y), s.colour)
            << s.edge << " at device " << s.x << "," << s.y;
}

}  // namespace
}  // namespace worm::testing
