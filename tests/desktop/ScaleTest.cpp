#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "game/Form1.h"
#include "platform/qt/QtWindow.h"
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

}  // namespace
}  // namespace worm::testing
