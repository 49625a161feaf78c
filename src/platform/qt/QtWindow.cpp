#include "platform/qt/QtWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <cmath>

#include "platform/qt/FrameExtents.h"
#include "rules/Numbers.h"

namespace worm {

namespace {

QColor ToQColor(uint32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The largest font, up to the button's own, whose caption fits the space the
// style leaves for it: a small button must not clip its caption.
QFont FittingFont(const QPushButton& button, const QString& caption) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = caption;
    // A little air between the caption and the bevel.
    constexpr int Air = 4;
    const int room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() - Air;
    QFont font = QApplication::font(&button);
    constexpr double Smallest = 5;
    while (font.pointSizeF() > Smallest && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

// Figures sit on whole pixels: a half-pixel offset falls to the pixel above
// or left, which lines segments and food up with the walls.
QRect Snapped(const Box& b) {
    return QRect(static_cast<int>(std::floor(b.left)), static_cast<int>(std::floor(b.top)),
                 static_cast<int>(std::lround(b.width)), static_cast<int>(std::lround(b.height)));
}

// The outline is the figure's outermost pixel ring, filled rather than
// stroked: a stroke centred on the edge lands half a pixel off, which at two
// device pixels to one shifts every outline and thins one side.
void Paint(QPainter& p, const Shape& s) {
    if (!s.visible()) return;
    const QRect r = Snapped(s.figure());
    if (r.isEmpty()) return;
    const QColor fill = ToQColor(s.fillColour());
    if (s.kind() == ShapeKind::Rectangle) {
        // Straight edges need no smoothing and stay crisp.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (s.solid()) {
            p.fillRect(r, Qt::black);
            p.fillRect(r.adjusted(1, 1, -1, -1), fill);
        } else {
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto figure = [&](const QRectF& box) {
        QPainterPath path;
        if (s.kind() == ShapeKind::Circle)
            path.addEllipse(box);
        else
            path.addRoundedRect(box, r.width() / 4.0 - (r.width() - box.width()) / 2, r.height() / 4.0 - (r.height() - box.height()) / 2);
        return path;
    };
    const QPainterPath outer = figure(QRectF(r));
    const QPainterPath inner = figure(QRectF(r).adjusted(1, 1, -1, -1));
    if (s.solid()) {
        p.fillPath(outer, Qt::black);
        p.fillPath(inner, fill);
    } else {
        p.fillPath(outer.subtracted(inner), Qt::black);
    }
}

int16_t ButtonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

int16_t ShiftCode(Qt::KeyboardModifiers m) {
    return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                                (m & Qt::AltModifier ? 4 : 0));
}

}  // namespace

FormWidget::FormWidget(QtWindow& owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      command1(this),
      owner_(owner) {
    // Shapes change a few cells at a time; only those are painted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    command1.hide();
}

void FormWidget::paintEvent(QPaintEvent* event) {
    // The region, not its bounding box: Qt merges a tick's far-apart cells
    // into one event, but paints only the cells.
    for (const QRect& r : event->region())
        repaintedArea += static_cast<long long>(r.width()) * r.height();
    QPainter p(this);
    for (const Scene::Layer& layer : owner_.scene().layers) {
        if (const auto* shape = std::get_if<const Shape*>(&layer)) {
            Paint(p, **shape);
        } else if (const auto* array = std::get_if<const ShapeArray*>(&layer)) {
            (*array)->forEachCopy([&](const Shape& s) { Paint(p, s); });
        } else if (const Shape* raised = std::get<RaisedOf>(layer).array->raised()) {
            Paint(p, *raised);
        }
    }
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    owner_.followFrame();
    if (owner_.handlers() != nullptr && !owner_.closed()) owner_.handlers()->Form_Resize();
}

void FormWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Framing the window moves its client area: the frame may be known now.
    owner_.followFrame();
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // The game has one size: a manager that maximises or fullscreens it anyway
    // gets the normal state back.
    constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (windowState() & Enlarged) setWindowState(windowState() & ~Enlarged);
    // Minimising and restoring are size changes to the game.
    if (owner_.handlers() != nullptr && !owner_.closed()) owner_.handlers()->Form_Resize();
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_.handlers() == nullptr || owner_.closed()) return;
    const QPointF pos = event->position();
    owner_.handlers()->Form_MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                                      static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_.handlers() == nullptr || owner_.closed()) return;
    const QPointF pos = event->position();
    owner_.handlers()->Form_MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                                    static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void FormWidget::closeEvent(QCloseEvent* event) {
    owner_.markClosed();
    event->accept();
}

QtWindow::QtWindow() : widget_(std::make_unique<FormWidget>(*this)) {
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, [this] {
        // After the wait for the first tick, one ring every interval.
        if (alarm_.interval() != beat_.interval()) alarm_.setInterval(beat_.interval());
        if (beat_.fire()) tick();
    });
    sinceStart_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&widget_->command1, &QPushButton::clicked, this, [this] {
        if (handlers_ != nullptr && !closed_) handlers_->Command1_Click();
    });
    qApp->installEventFilter(this);
}

QtWindow::~QtWindow() { qApp->removeEventFilter(this); }

void QtWindow::attach(const Scene& scene, FormEvents& handlers) {
    scene_ = scene;
    handlers_ = &handlers;
    controlsChanged();
}

void QtWindow::setCaption(const std::string& caption) {
    widget_->setWindowTitle(QString::fromStdString(caption));
}

std::string QtWindow::caption() const { return widget_->windowTitle().toStdString(); }

int QtWindow::clientWidth() const { return widget_->isMinimized() ? 0 : widget_->width(); }

int QtWindow::clientHeight() const { return widget_->height(); }

// Fixed size hints: window managers then offer no resizing, maximising or
// fullscreen, and a drag of the border cannot leave another size behind.
void QtWindow::setClientSize(int width, int height) { widget_->setFixedSize(width, height); }

void QtWindow::setMinimumClientSize(int width, int height) { minimumClient_ = QSize(width, height); }

void QtWindow::setOuterHeight(int twips) {
    outer_.setHeight(PixelsFromTwips(twips));
    fitToOuter();
}

void QtWindow::setOuterWidth(int twips) {
    outer_.setWidth(PixelsFromTwips(twips));
    fitToOuter();
}

// The client area is the outer size less the decorations, but never smaller
// than the game's layout: thick decorations make the window larger instead.
void QtWindow::fitToOuter() {
    QSize client = widget_->size();
    if (outer_.height() > 0)
        client.setHeight(std::max(minimumClient_.height(), outer_.height() - frame_.top() - frame_.bottom()));
    if (outer_.width() > 0)
        client.setWidth(std::max(minimumClient_.width(), outer_.width() - frame_.left() - frame_.right()));
    if (widget_->minimumSize() != client || widget_->maximumSize() != client) widget_->setFixedSize(client);
}

void QtWindow::followFrame() {
    const QWindow* handle = widget_->windowHandle();
    if (handle == nullptr || !widget_->isVisible()) return;
    // No margins yet means the manager has not framed the window yet; the
    // extents it announced before mapping stand until it has.
    const QMargins margins = handle->frameMargins();
    if (margins.isNull() || margins == frame_) return;
    frame_ = margins;
    fitToOuter();
}

void QtWindow::show() {
    if (widget_->isVisible() || closed_) return;
    // Known before mapping, the frame lets the window open at its final size.
    widget_->winId();
    if (const auto extents = RequestFrameExtents(*widget_->windowHandle())) frame_ = *extents;
    // Opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize outer = widget_->size().grownBy(frame_);
        widget_->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    widget_->show();
    widget_->activateWindow();
}

void QtWindow::close() { widget_->close(); }

void QtWindow::markClosed() {
    closed_ = true;
    beat_.stop();
    alarm_.stop();
    wake_.stop();
}

void QtWindow::handlePendingEvents(double maxWait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    followFrame();
    if (closed_ || maxWait <= 0) return;
    // Sleep until the next event, or the end of the wait at the latest.
    wake_.start(static_cast<int>(std::ceil(maxWait * 1000)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

void QtWindow::messageBox(const std::string& prompt) {
    QMessageBox box(QMessageBox::NoIcon, "Worm", QString::fromStdString(prompt), QMessageBox::Ok,
                    widget_.get());
    // Wide enough that a window manager shows the title "Worm" whole, however
    // short the prompt.
    constexpr int MinimumWidth = 240;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(MinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // The box takes the keyboard as it appears, so Return closes it at once.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
}

void QtWindow::invalidate(const Box& area) {
    // One pixel round the figure for its outline's smoothing.
    widget_->update(Snapped(area).adjusted(-1, -1, 1, 1));
}

void QtWindow::controlsChanged() {
    if (const PushButton* b = scene_.button) {
        const QRect g = Snapped(b->box());
        const QString caption = QString::fromStdString(b->caption());
        if (widget_->command1.geometry() != g || widget_->command1.text() != caption) {
            widget_->command1.setGeometry(g);
            widget_->command1.setText(caption);
            widget_->command1.setFont(FittingFont(widget_->command1, caption));
        }
        // Qt keeps an inactive window's focus on a button it hides, and the
        // first Space of the game would click it: the focus goes to the form.
        if (!b->visible() && widget_->focusWidget() == &widget_->command1) widget_->setFocus();
        widget_->command1.setVisible(b->visible());
    }
    if (const TextBox* t = scene_.textBox; t != nullptr && (t->visible() || widget_->text1)) {
        QPlainTextEdit& box = textBox();
        // The stored text follows what the player types, so this writes the
        // box only when the game has set a new text.
        const QString text = QString::fromStdString(t->text());
        if (box.toPlainText() != text) box.setPlainText(text);
        box.setVisible(t->visible());
    }
    syncTimer();
}

void QtWindow::tick() {
    if (handlers_ != nullptr && !closed_) handlers_->Timer1_Timer();
}

void QtWindow::syncTimer() {
    // Armed only when the beat changes: in between, Qt's periodic timer keeps
    // the rhythm more finely than waits in whole milliseconds would.
    const Timer* t = scene_.timer;
    if (t == nullptr || !beat_.follow(t->interval(), t->idle())) return;
    if (const std::optional<int64_t> wait = beat_.untilNext())
        alarm_.start(static_cast<int>(*wait));
    else
        alarm_.stop();
}

QPlainTextEdit& QtWindow::textBox() {
    if (!widget_->text1) {
        auto box = std::make_unique<QPlainTextEdit>(widget_.get());
        box->hide();
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The selection stays marked when the box loses the focus.
        QPalette palette = box->palette();
        for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
        box->setPalette(palette);
        if (TextBox* t = scene_.textBox) {
            box->setGeometry(Snapped(t->box()));
            box->setPlainText(QString::fromStdString(t->text()));
            // What the player types is the box's text from now on.
            connect(box.get(), &QPlainTextEdit::textChanged, this, [this, t] {
                t->typed(widget_->text1->toPlainText().toStdString());
            });
        }
        widget_->text1 = std::move(box);
    }
    return *widget_->text1;
}

int16_t QtWindow::KeyCode(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<int16_t>(key);  // digits and upper-case letters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(112 + key - Qt::Key_F1);
    // Anything else keeps the platform's code, kept clear of the codes the
    // game acts on (on X11 "%" would otherwise read as the left arrow).
    const int16_t native = ClampToInt16(event.nativeVirtualKey());
    switch (native) {
        case 19: case 27: case 32: case 37: case 38: case 39: case 40: return 0;
        default: return native;
    }
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: every key-down reaches the game once, through the window,
    // before whichever control has the focus.
    if (event->type() == QEvent::KeyPress && watched == widget_->windowHandle() &&
        handlers_ != nullptr && !closed_)
        handlers_->Form_KeyDown(KeyCode(static_cast<QKeyEvent&>(*event)),
                                ShiftCode(static_cast<QKeyEvent&>(*event).modifiers()));
    return QObject::eventFilter(watched, event);
}

}  // namespace worm
