#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "support/RealWindow.h"

namespace worm::testing {
namespace {

// The window at a device pixel ratio of 2, as on a high-density screen; ctest
// sets QT_SCALE_FACTOR=2 for this program.
class ScaledWindow : public ::testing::Test, protected RealWindow {
protected:
    void SetUp() override {
        form.Form_Load();
        shot = Grab();
    }

    // The colour of a device pixel, by name.
    std::string Device(int x, int y) const { return Name(shot.pixelColor(x, y)); }

    QImage shot;
    const std::string black = Name(QColor(Qt::black));
    const std::string head = Name(QColor(0, 128, 128));
    const std::string body = Name(QColor(0, 192, 192));
};

TEST_F(ScaledWindow, KeepsItsSizeInLogicalPixels) {
    ASSERT_EQ(widget().devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 is not in force";
    // The outer size is the game's, 608 by 450, whatever frame the platform
    // draws round the client area.
    EXPECT_EQ(widget().frameGeometry().size(), QSize(608, 450));
    EXPECT_EQ(form.state.CellSize, 20);
    EXPECT_EQ(shot.devicePixelRatio(), 2.0);
    EXPECT_EQ(shot.size(), widget().size() * 2);
}

TEST_F(ScaledWindow, DrawsTheWormAtDeviceResolution) {
    ASSERT_EQ(shot.devicePixelRatio(), 2.0);
    // The head's centre, logical (210, 204), is device pixel (420, 408).
    EXPECT_EQ(PixelAt(shot, {210, 204}), head);
    EXPECT_EQ(Device(420, 408), head);
    // The segment behind it has the body colour.
    EXPECT_EQ(PixelAt(shot, {190, 204}), body);
    // And every cell, read in logical pixels, shows what the game holds.
    EXPECT_EQ(CellsAgainstTheGame(shot), "");
}

TEST_F(ScaledWindow, DrawsTheHeadsOutlineWithoutBlur) {
    ASSERT_EQ(shot.devicePixelRatio(), 2.0);
    // Down through the middle of the head's top edge, logical y 193 to 195:
    // the 1-pixel outline covers device rows 388 and 389 in solid black, with
    // no blend on either side.
    const std::string background = PixelAt(shot, {300, 420});  // below the field, nothing drawn
    const struct {
        int deviceY;
        std::string colour;
    } column[] = {{386, background}, {387, background}, {388, black},
                  {389, black},      {390, head},       {391, head}};
    for (const auto& p : column)
        EXPECT_EQ(Device(420, p.deviceY), p.colour) << "device row " << p.deviceY;
}

// Every outline is one logical pixel, so two device pixels, on all four sides,
// and lies on its figure's edge: the frame spans logical x 0 to 599 and y 12
// to 375; the tail's square x 20 to 39 and the head's y 194 to 213.
TEST_F(ScaledWindow, OutlinesAreTwoDevicePixelsOnEverySide) {
    ASSERT_EQ(shot.devicePixelRatio(), 2.0);
    const std::string background = PixelAt(shot, {300, 420});
    const struct {
        const char* edge;
        int x, y;  // device pixels
        std::string colour;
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
        EXPECT_EQ(Device(s.x, s.y), s.colour) << s.edge << " at device " << s.x << "," << s.y;
}

}  // namespace
}  // namespace worm::testing
