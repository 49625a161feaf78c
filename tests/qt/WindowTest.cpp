#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <optional>
#include <ostream>
#include <string>

#include "game/Form1.h"
#include "keys/KeyCodes.h"
#include "qt/ControlWidgets.h"
#include "qt/GameOverBox.h"
#include "qt/MessageFilter.h"
#include "rules/LevelMaps.h"
#include "support/ApplicationState.h"
#include "support/RealWindow.h"

// Readable failures for the Qt values compared below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace worm::testing {
namespace {

// The real window, with a clock that moves 0.02 s a reading.
class QtGame : public ::testing::Test, protected RealWindow {
protected:
    // Keys go to the game only; the tick stays out of the way.
    void StopTicks() { form.Timer1.setInterval(0); }
};

TEST_F(QtGame, ControlsAndWindowAsCreated) {
    const QPushButton& button = widget().command1;
    EXPECT_EQ(button.geometry(), QRect(24, 384, 49, 25));
    EXPECT_EQ(button.text(), "Command1");
    EXPECT_FALSE(button.isHidden());

    const QPlainTextEdit& text = window.textBox();
    EXPECT_EQ(text.geometry(), QRect(8, 240, 577, 129));
    EXPECT_TRUE(text.isHidden());
    EXPECT_EQ(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    EXPECT_EQ(widget().windowTitle(), "Worm");
    const Qt::WindowFlags flags = widget().windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// Accessibility tools list the form as an application's window ("frame" over
// AT-SPI), not as a client area inside one, with its controls inside it.
TEST_F(QtGame, AccessibilityToolsSeeTheFormAsAWindow) {
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(&widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->role(), QAccessible::Window);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&widget().command1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_GE(form->indexOfChild(button), 0);
    EXPECT_EQ(button->parent(), form);
}

TEST_F(QtGame, StartupShowsFrameWormAndFoodAndHidesTheButton) {
    form.Form_Load();
    ASSERT_TRUE(widget().isVisible());
    EXPECT_EQ(widget().windowTitle(), "Worm");
    EXPECT_TRUE(widget().command1.isHidden());

    const QImage image = Grab();
    const std::string black = Name(QColor(Qt::black));
    // The frame's outline: x 0 to 599, y 12 to 375.
    for (const QPoint p : {QPoint(0, 12), QPoint(300, 12), QPoint(599, 12), QPoint(0, 200),
                           QPoint(599, 200), QPoint(0, 375), QPoint(300, 375), QPoint(599, 375)})
        EXPECT_EQ(PixelAt(image, p), black) << p.x() << "," << p.y();
    // Just inside, where nothing of the game can lie, and just outside; and
    // where the hidden button was.
    for (const QPoint p : {QPoint(1, 13), QPoint(300, 13), QPoint(598, 374), QPoint(300, 374),
                           QPoint(300, 11), QPoint(300, 376), QPoint(600, 200), QPoint(48, 396)})
        EXPECT_EQ(PixelAt(image, p), Face()) << p.x() << "," << p.y();

    EXPECT_EQ(PixelAt(image, {210, 204}), Name(Rgb(0, 128, 128)));  // head
    EXPECT_EQ(PixelAt(image, {190, 204}), Name(Rgb(0, 192, 192)));  // body
    const QPoint food = CellCentre(form.state.FoodRow - 1, form.state.FoodCol - 1);
    EXPECT_EQ(PixelAt(image, food), Name(form.Shape2.fillColour()));
}

TEST_F(QtGame, LoadedMapShowsEveryWallOnItsCell) {
    form.Form_Load();
    clock.step = 0.1;  // every frame ends at once
    form.state.LevelIndex = 1;
    form.Contur_Load();

    EXPECT_EQ(MapString(form.state.Field), LevelMaps[1]);
    EXPECT_EQ(CellsAgainstTheGame(Grab()), "");
}

TEST_F(QtGame, KeysReachTheGameWhileTheButtonHasTheFocus) {
    form.Form_Load();
    StopTicks();
    form.Command1.setVisible(true);
    widget().command1.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget(), Patience));
    ASSERT_TRUE(widget().command1.hasFocus());

    struct Step {
        Qt::Key key;
        int16_t paused;
        int16_t direction;
    };
    // Each key reaches the game exactly once: a doubled Space would undo itself.
    const Step steps[] = {
        {Qt::Key_Space, -1, Right}, {Qt::Key_Up, 0, Up},       {Qt::Key_Pause, -1, Up},
        {Qt::Key_Left, 0, Left},    {Qt::Key_Space, -1, Left}, {Qt::Key_A, 0, Left},
        {Qt::Key_Down, 0, Down},    {Qt::Key_Space, -1, Down}, {Qt::Key_Right, 0, Right},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        QTest::keyClick(handle(), s.key);
        EXPECT_EQ(form.state.Paused, s.paused);
        EXPECT_EQ(form.state.Direction, s.direction);
    }
    EXPECT_FALSE(window.closed());
}

// A held Space or Pause is one press: its auto-repeats would toggle the pause
// on and off, and the worm would creep on while the player holds it. Other
// keys' repeats still reach the game: a held letter resumes. (An X server's
// repeats, a release and a press at the same moment that Qt leaves unmarked,
// are held for 4 s in the end-to-end test_process.sh.)
TEST_F(QtGame, HeldSpaceOrPauseTogglesOnceAndItsRepeatsAreIgnored) {
    form.Form_Load();
    StopTicks();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget(), Patience));

    struct Step {
        Qt::Key key;
        bool press;
        bool autoRepeat;
        quint64 time;
        int16_t paused;  // afterwards
    };
    const Step steps[] = {
        // Marked as repeats.
        {Qt::Key_Space, true, false, 100, -1},
        {Qt::Key_Space, true, true, 140, -1},
        {Qt::Key_Space, true, true, 180, -1},
        {Qt::Key_Space, false, false, 200, -1},
        {Qt::Key_Pause, true, false, 300, 0},
        {Qt::Key_Pause, true, true, 340, 0},
        {Qt::Key_Pause, false, false, 360, 0},
        // Let go and pressed again: a press of its own.
        {Qt::Key_Space, true, false, 600, -1},
        {Qt::Key_Space, false, false, 620, -1},
        // Any other key resumes, repeated or not.
        {Qt::Key_A, true, false, 800, 0},
        {Qt::Key_Space, true, false, 900, -1},
        {Qt::Key_Space, false, false, 920, -1},
        {Qt::Key_A, true, true, 940, 0},
        {Qt::Key_A, false, false, 960, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << i++);
        const QString text = s.key == Qt::Key_Space ? QStringLiteral(" ")
                             : s.key == Qt::Key_A   ? QStringLiteral("a")
                                                    : QString();
        QKeyEvent key(s.press ? QEvent::KeyPress : QEvent::KeyRelease, s.key, Qt::NoModifier, text,
                      s.autoRepeat);
        key.setTimestamp(s.time);
        QApplication::sendEvent(handle(), &key);
        EXPECT_EQ(form.state.Paused, s.paused);
    }
}

TEST_F(QtGame, PausedTimerSleepsAndTheGameTicksAgainOnResume) {
    form.Form_Load();
    form.Timer1.setInterval(20);
    QTest::keyClick(handle(), Qt::Key_Space);
    ASSERT_EQ(form.state.Paused, -1);
    const auto stopped = Head();
    // Paused, the timer sleeps: no tick can come, however long one waited.
    EXPECT_FALSE(window.ticking());
    const long delivered = window.ticksDelivered();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.ticksDelivered(), delivered);
    EXPECT_EQ(Head(), stopped);

    QTest::keyClick(handle(), Qt::Key_Space);
    ASSERT_EQ(form.state.Paused, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Head() != stopped; }, Patience));
}

// A window that a manager's rule opens on another workspace is shown but not
// exposed: the game's timer runs, and yet no tick may come before the window
// is first exposed.
TEST_F(QtGame, TheTickSleepsUntilTheWindowIsFirstSeen) {
    // A beat far off: only the alarm is looked at, no tick falls due here.
    form.Timer1.setInterval(60000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.ticking());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(handle()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ticking(); }, Patience));
}

TEST_F(QtGame, PressBelowTheHeadSteersDownWithAnyButton) {
    form.Form_Load();
    StopTicks();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(static_cast<int>(button));
        form.Form_KeyDown(Key::Space, 0);
        form.state.Direction = Right;
        const Shape& head = form.Shape1(form.state.Segments(0, 1));
        const QPoint below(static_cast<int>(head.left()) + 10, static_cast<int>(head.top()) + 40);
        QTest::mouseClick(&widget(), button, {}, below);
        EXPECT_EQ(form.state.Direction, Down);
        EXPECT_EQ(form.state.Paused, 0);
    }
    EXPECT_EQ(form.state.WallCount, 0);  // the editor is off
}

TEST_F(QtGame, EditorWorksDuringTheFirstLoad) {
    DuringFirstLoad([this] {
        ClickOnCell(4, 7);
        QTest::mouseClick(&widget().command1, Qt::LeftButton);
    });
    form.Form_Load();
    ASSERT_TRUE(ranDuringLoad);

    ASSERT_NE(form.state.Field(4, 7), 0);
    EXPECT_EQ(CellColour(4, 7), Name(WallColour));

    const QPlainTextEdit& text = window.textBox();
    EXPECT_TRUE(text.isVisible());
    std::string expected(MapLength, '0');
    expected[4 * MapCols + 7] = '1';
    EXPECT_EQ(text.toPlainText().toStdString(), expected);
    EXPECT_TRUE(widget().command1.isHidden());
}

TEST_F(QtGame, MinimisingPausesAndRestoringKeepsThePause) {
    form.Form_Load();
    ASSERT_EQ(form.state.Paused, 0);

    widget().showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.state.Paused == -1; }, Patience));

    widget().showNormal();
    // The outer size, 9114 by 6750 twips; the offscreen platform draws a thin frame.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !widget().isMinimized() && widget().frameGeometry().size() == QSize(608, 450);
        },
        Patience));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.state.Paused, -1);
    EXPECT_FALSE(window.ticking());
}

struct CloseCase {
    const char* name;
    void (*close)(FormWidget&);
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class QtClose : public QtGame, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(QtClose, EndsTheGameAndItsTicks) {
    form.Form_Load();
    // Ticks do arrive, so their absence below means something.
    const auto start = Head();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Head() != start; }, Patience));

    GetParam().close(widget());
    EXPECT_TRUE(window.closed());
    EXPECT_FALSE(widget().isVisible());
    // The timer is disarmed, and a tick already queued is not delivered.
    EXPECT_FALSE(window.ticking());
    const long delivered = window.ticksDelivered();
    const auto last = Head();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.ticksDelivered(), delivered);
    EXPECT_EQ(Head(), last);
}

INSTANTIATE_TEST_SUITE_P(Window, QtClose,
                         ::testing::Values(CloseCase{"CloseBox", [](FormWidget& w) { w.close(); }},
                                           CloseCase{"Escape",
                                                     [](FormWidget& w) {
                                                         QTest::keyClick(w.windowHandle(),
                                                                         Qt::Key_Escape);
                                                     }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(QtGame, GameOverBoxThenTheWindowCloses) {
    // A wall on the cell the head enters first.
    DuringFirstLoad([this] { ClickOnCell(9, 11); });
    form.Form_Load();
    ASSERT_TRUE(ranDuringLoad);
    ASSERT_NE(form.state.Field(9, 11), 0);

    struct Seen {
        QString title, text;
        qsizetype buttons = 0;
        QMessageBox::StandardButtons standard;
        QMessageBox::Icon icon = QMessageBox::Information;
        bool closedWhileOpen = true;
    };
    std::optional<Seen> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = ShownBox();
        if (box == nullptr) return;
        if (!seen)
            seen = Seen{box->windowTitle(),     box->text(), box->buttons().size(),
                        box->standardButtons(), box->icon(), window.closed()};
        // Every box is answered, so a game that failed to end cannot hang the test.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    poll.start(20);

    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closed(); }, Patience));
    poll.stop();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->title, "Worm");
    EXPECT_EQ(seen->text, QString::fromUtf8("Конец игры!  0"));
    EXPECT_EQ(seen->buttons, 1);
    EXPECT_EQ(seen->standard, QMessageBox::Ok);
    EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
    EXPECT_FALSE(seen->closedWhileOpen);
    EXPECT_FALSE(widget().isVisible());
}

// Under a dark palette (qt6ct's darker scheme, say) the outlines take the
// palette's text colour, so the field frame and every figure's edge stay in
// sight on the dark face colour.
TEST_F(QtGame, OutlinesTakeThePalettesTextColour) {
    QPalette dark = widget().palette();
    dark.setColor(QPalette::Window, QColor(34, 32, 32));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    widget().setPalette(dark);
    form.Form_Load();

    const QImage image = Grab();
    const std::string text = Name(QColor(220, 220, 220));
    ASSERT_EQ(Face(), Name(QColor(34, 32, 32)));
    for (const QPoint p : {QPoint(0, 12), QPoint(599, 200), QPoint(300, 375)})
        EXPECT_EQ(PixelAt(image, p), text) << "field frame at " << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(1, 13), QPoint(300, 376)})
        EXPECT_EQ(PixelAt(image, p), Face()) << p.x() << "," << p.y();
    // The head's left edge, straight at mid-height, and the cell beside it.
    EXPECT_EQ(PixelAt(image, QPoint(200, 204)), text) << "the head's outline";
    EXPECT_EQ(PixelAt(image, QPoint(205, 204)), Name(HeadColour)) << "the head's fill";
}

// The offscreen platform has no window manager to take the window's size
// limits and says so on each change of them: opening and fitting the window
// prints nothing all the same.
TEST(QtWindowMessages, OpeningTheWindowPrintsNothing) {
    QStringList printed;
    // Below the window's own filters, as the program's are: it hears what they let pass.
    const MessageFilter everything(
        [&printed](QtMsgType, const QMessageLogContext&, const QString& message) {
            printed << message;
            return true;
        });
    {
        RealWindow game;
        game.form.Form_Load();
        QCoreApplication::processEvents();
        ASSERT_EQ(game.window.widget().maximumSize(), game.window.widget().size());
    }
    EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), "");
}

// The game has one size: a border drag, a maximise or a fullscreen request
// leaves the window as it was, in its normal state.
TEST_F(QtGame, KeepsOneSizeWhateverTheDesktopAsks) {
    form.Form_Load();
    const QSize client = widget().size();
    ASSERT_EQ(widget().frameGeometry().size(), QSize(608, 450));
    // Fixed size hints tell window managers not to offer resizing at all.
    EXPECT_EQ(widget().minimumSize(), client);
    EXPECT_EQ(widget().maximumSize(), client);

    const struct {
        const char* what;
        void (*ask)(FormWidget&);
    } requests[] = {
        {"drag", [](FormWidget& w) { w.resize(700, 300); }},
        {"maximise", [](FormWidget& w) { w.setWindowState(Qt::WindowMaximized); }},
        {"fullscreen", [](FormWidget& w) { w.setWindowState(Qt::WindowFullScreen); }},
        {"both",
         [](FormWidget& w) { w.setWindowState(Qt::WindowMaximized | Qt::WindowFullScreen); }},
    };
    for (const auto& r : requests) {
        r.ask(widget());
        QCoreApplication::processEvents();
        EXPECT_EQ(widget().windowState(), Qt::WindowNoState) << r.what;
        EXPECT_EQ(widget().size(), client) << r.what;
        EXPECT_EQ(widget().frameGeometry().size(), QSize(608, 450)) << r.what;
    }
}

// A crash shows where it happened: the head is drawn over a wall on its cell,
// while an editor wall still covers the body.
// The game-over box has one size too: it asks for no maximise button, and a
// maximise or fullscreen that comes anyway is undone, as the form's is.
TEST_F(QtGame, GameOverBoxKeepsItsSizeWhateverTheDesktopAsks) {
    form.Form_Load();
    GameOverBox box(widget(), QStringLiteral("Game over"), QRect());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QSize size = box.size();
    // Without CustomizeWindowHint the window system picks every button.
    EXPECT_TRUE(box.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    for (const Qt::WindowStates state :
         {Qt::WindowStates(Qt::WindowMaximized), Qt::WindowStates(Qt::WindowFullScreen)}) {
        box.setWindowState(state);
        QCoreApplication::processEvents();
        EXPECT_EQ(box.windowState(), Qt::WindowNoState) << state;
        EXPECT_EQ(box.size(), size) << state;
    }
}

TEST_F(QtGame, HeadShowsAboveAWallAndAWallAboveTheBody) {
    DuringFirstLoad([this] {
        ClickOnCell(9, 10);  // the start head's cell
        ClickOnCell(9, 5);   // a body cell
    });
    form.Form_Load();
    ASSERT_TRUE(ranDuringLoad);
    ASSERT_NE(form.state.Field(9, 10), 0);
    ASSERT_NE(form.state.Field(9, 5), 0);

    const QImage image = Grab();
    EXPECT_EQ(PixelAt(image, CellCentre(9, 10)), Name(HeadColour));
    EXPECT_EQ(PixelAt(image, CellCentre(9, 5)), Name(WallColour));
    // The oracle the other screens are held to draws them the same.
    EXPECT_EQ(CellsAgainstTheGame(image), "");
}

// What the player types into Text1 stays until the next export, which
// replaces it even when the grid has not changed.
TEST_F(QtGame, TypedTextStaysUntilTheNextExport) {
    DuringFirstLoad([this] { QTest::mouseClick(&widget().command1, Qt::LeftButton); });
    form.Form_Load();
    ASSERT_TRUE(ranDuringLoad);
    QPlainTextEdit& box = window.textBox();
    const QString exported(MapLength, '0');
    ASSERT_EQ(box.toPlainText(), exported);

    box.setFocus();
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "typed");
    ASSERT_EQ(box.toPlainText(), exported + "typed");
    EXPECT_EQ(form.Text1.text(), (exported + "typed").toStdString());

    // Space pauses the game through the key preview, and is typed as well.
    QTest::keyClick(handle(), Qt::Key_Space);
    ASSERT_EQ(form.state.Paused, -1);
    QTest::keyClick(handle(), Qt::Key_Space);
    ASSERT_EQ(form.state.Paused, 0);
    EXPECT_EQ(box.toPlainText(), exported + "typed  ");

    form.Command1_Click();
    EXPECT_EQ(box.toPlainText(), exported);
    EXPECT_EQ(form.Text1.text(), exported.toStdString());
}

// "Command1" fits its 49 by 25 button: the caption's ink is as wide as the
// caption in the button's font, so nothing of it is clipped.
// The caption's ink against the width of its letters' own ink, which the
// font gives: a clipped caption loses its first or last strokes. Any pixel
// darker than the button's face counts, so a font's light antialiased edges
// count too. In the desktop's font and in the two families a Debian desktop
// most often has, the caption fitted as the window fits it.
class QtCaptionFont : public QtGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(QtCaptionFont, ButtonCaptionIsNotClipped) {
    QPushButton& button = widget().command1;
    ASSERT_EQ(button.size(), QSize(49, 25));
    const KeepApplicationLook keep;
    const QString family = QString::fromUtf8(GetParam());
    if (!family.isEmpty()) {
        // A missing family would quietly test the fallback in its place.
        if (!QFontDatabase::hasFamily(family))
            GTEST_SKIP() << GetParam() << " is not installed, so its caption cannot be seen";
        QFont font = QApplication::font();
        font.setFamilies({family});
        QApplication::setFont(font);
    }
    button.setFont(FittingFont(button, button.text()));
    const QString got = QFontInfo(button.font()).family();
    if (!family.isEmpty()) {
        ASSERT_EQ(got, family) << "the button drew in another family";
    }
    SCOPED_TRACE(got.toStdString());
    const QImage image = button.grab().toImage();
    const int face = qGray(button.palette().color(QPalette::Button).rgb());
    // Ink inside the button's 1-pixel border: the caption's letters.
    int left = image.width(), right = -1;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (qGray(image.pixel(x, y)) < face - 48)
                left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left) << "no caption drawn";
    const int ink = QFontMetrics(button.font()).tightBoundingRect(button.text()).width();
    EXPECT_GE(right - left + 1, ink - 1) << "the caption is clipped";
    // With a little air on both sides.
    EXPECT_GE(left, 3);
    EXPECT_LE(right, image.width() - 4);
}

INSTANTIATE_TEST_SUITE_P(Window, QtCaptionFont, ::testing::Values("", "DejaVu Sans", "Noto Sans"),
                         [](const auto& info) {
                             std::string name = *info.param ? info.param : "Desktop";
                             std::erase(name, ' ');
                             return name;
                         });

struct BoxAnswer {
    const char* name;
    void (*answer)(QMessageBox&);
};
void PrintTo(const BoxAnswer& a, std::ostream* os) { *os << a.name; }

class QtGameOverBox : public QtGame, public ::testing::WithParamInterface<BoxAnswer> {};

// The box takes the keyboard as it opens, is wide enough for its title, keeps
// the game's keys from the window behind it, and each way a real box is
// closed ends the game.
TEST_P(QtGameOverBox, TakesTheKeyboardAndEndsTheGame) {
    DuringFirstLoad([this] { ClickOnCell(9, 11); });  // a wall where the head goes first
    form.Form_Load();
    ASSERT_TRUE(ranDuringLoad);

    bool focused = false;
    bool pausedBehindTheBox = false;
    int width = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = ShownBox();
        if (box == nullptr || !box->isVisible()) return;
        if (QApplication::activeWindow() != box) return;  // not yet focused
        poll.stop();
        focused = true;
        width = box->width();
        // Space would pause a game that still took input.
        QTest::keyClick(widget().windowHandle(), Qt::Key_Space);
        pausedBehindTheBox = form.state.Paused != 0;
        GetParam().answer(*box);
    });
    poll.start(10);

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.closed(); }, Patience))
        << "the box was never focused, or its answer left the game running";
    EXPECT_TRUE(focused);
    EXPECT_GE(width, 240);
    EXPECT_FALSE(pausedBehindTheBox);
}

INSTANTIATE_TEST_SUITE_P(
    Window, QtGameOverBox,
    ::testing::Values(
        BoxAnswer{"Ok", [](QMessageBox& b) { b.button(QMessageBox::Ok)->click(); }},
        BoxAnswer{"Return",
                  [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_Return); }},
        BoxAnswer{"Escape",
                  [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_Escape); }},
        BoxAnswer{"CloseBox", [](QMessageBox& b) { b.close(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace worm::testing
