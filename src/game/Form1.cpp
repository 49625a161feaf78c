#include "game/Form1.h"

#include <utility>

#include "rules/Geometry.h"
#include "rules/Numbers.h"

namespace worm {

namespace {

constexpr int OuterHeightTwips = 6750;
constexpr int OuterWidthTwips = 9114;

}  // namespace

Form1::Form1(Window& window, Clock& clock, Random& random, GameOptions options)
    : Shape1(Shape(ShapeKind::RoundedSquare, true, {16, 48, 57, FigureBoxHeight}, BodyColour,
                   &window)),
      Shape2(ShapeKind::Circle, true, {112, 48, 49, FigureBoxHeight}, FoodStartColour, &window),
      Shape3(ShapeKind::Rectangle, false, {16, 152, 65, 57}, 0, &window),
      Shape4(Shape(ShapeKind::Rectangle, true, {120, 144, 65, 65}, WallColour, &window)),
      Command1("Command1", {24, 384, 49, 25}, true, &window),
      Text1("Text1", {8, 240, 577, 129}, false, &window),
      Timer1(&window),
      window_(window),
      clock_(clock),
      random_(random),
      options_(std::move(options)) {
    if (options_.levels.empty())
        maps_.assign(LevelMaps.begin(), LevelMaps.end());
    else
        maps_.assign(options_.levels.begin(), options_.levels.end());
    window_.setClientSize(PixelsFromTwips(9156), PixelsFromTwips(6744));
    // The field frame reaches x 599 and Command1 y 408, whatever the decorations take.
    window_.setMinimumClientSize(600, 409);
    window_.setCaption("Worm");
    // In the editor keys are the game's, Return above all: only a click
    // exports a map.
    if (options_.edit) Command1.setTakesKeys(false);
    // Food under the body, walls over both (an editor wall covers what it is
    // put on), and the head above everything, so a crash shows where it hit.
    window_.attach(
        {{&Shape3, &Shape2, &Shape1, &Shape4, RaisedOf{&Shape1}}, &Command1, &Text1, &Timer1},
        *this);
}

void Form1::Form_Load() {
    Module1& m = state;
    m.FieldCols = 30;
    m.FieldRows = 18;
    m.CellSize = FloorToInt16(static_cast<float>(window_.clientWidth()) / m.FieldCols);
    m.Segments = WormTable(10);
    m.Field = WallGrid(m.FieldRows, m.FieldCols);

    Shape3.setTop(FrameTop);
    Shape3.setLeft(0);
    Shape3.setWidth(Int16(m.FieldCols * m.CellSize));
    Shape3.setHeight(Int16(m.FieldRows * m.CellSize + 4));
    Shape3.setVisible(true);

    m.Bonus = 0;
    Shape4(0).setWidth(m.CellSize);
    Shape4(0).setHeight(m.CellSize);

    Contur_Load();
    // Closed during the first load: there is no game left to start.
    if (window_.closed()) return;
    if (options_.edit) {
        // The editor stays open until the player starts the game.
        if (startAsked_) LeaveEditor();
        return;
    }
    StartTicking();
}

void Form1::StartTicking() {
    Timer1.setInterval(300);
    Command1.setVisible(false);
    // The game's own rules leave the text box over the field's lower rows for
    // good once an export has shown it. A player who started the game with an
    // option (levels of their own, the editor) gets the whole field to play on.
    if (options_ != GameOptions{}) Text1.setVisible(false);
}

void Form1::Form_Resize() {
    if (window_.clientWidth() == 0) {
        SetPaused(-1);
        return;
    }
    window_.setOuterHeight(OuterHeightTwips);
    window_.setOuterWidth(OuterWidthTwips);
}

void Form1::SetPaused(int16_t paused) {
    state.Paused = paused;
    Timer1.setIdle(paused != 0);
}

void Form1::Randomize() { random_.reseed(clock_.secondsSinceMidnight()); }

void Form1::FrameWait() {
    constexpr double Frame = 0.1;
    constexpr double Day = 24 * 3600;
    const double start = clock_.secondsSinceMidnight();
    for (;;) {
        double elapsed = clock_.secondsSinceMidnight() - start;
        // The reading fell back past midnight: the day rolled over.
        if (elapsed < 0) elapsed += Day;
        if (elapsed >= Frame || window_.closed()) return;
        window_.handlePendingEvents(Frame - elapsed);
    }
}

}  // namespace worm
