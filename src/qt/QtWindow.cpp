#include "qt/QtWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <utility>

#include "qt/ControlWidgets.h"
#include "qt/DestroyWatch.h"
#include "qt/FrameExtents.h"
#include "qt/GameOverBox.h"
#include "qt/InputCodes.h"
#include "qt/Painting.h"
#include "qt/WindowSystem.h"

namespace worm {

namespace {
constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
}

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
    QPainter painter(this);
    // Outlines in the text colour that goes with the face colour behind them,
    // so a dark palette keeps them in sight; the default one's is black.
    PaintScene(painter, owner_.scene(), event->region(), palette().color(QPalette::WindowText));
    if (std::exchange(leaveEnlargedAfterPaint_, false))
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Enlarged); }, Qt::QueuedConnection);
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
    if (windowState() & Enlarged) {
        // A Wayland compositor takes the request back only once the window has
        // shown itself at the size it was given: after the next paint.
        if (OnWayland())
            leaveEnlargedAfterPaint_ = true;
        else
            setWindowState(windowState() & ~Enlarged);
    }
    // Minimising and restoring are size changes to the game.
    if (owner_.handlers() != nullptr && !owner_.closed()) owner_.handlers()->Form_Resize();
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_.handlers() == nullptr || owner_.closed()) return;
    const QPointF pos = event->position();
    owner_.handlers()->Form_MouseDown(GameButton(event->button()), GameShift(event->modifiers()),
                                      static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_.handlers() == nullptr || owner_.closed()) return;
    const QPointF pos = event->position();
    owner_.handlers()->Form_MouseUp(GameButton(event->button()), GameShift(event->modifiers()),
                                    static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void FormWidget::closeEvent(QCloseEvent* event) {
    owner_.markClosed();
    event->accept();
}

QtWindow::QtWindow()
    : widget_(std::make_unique<FormWidget>(*this)), fitting_(*widget_), alarm_([this] { tick(); }) {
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

void QtWindow::setMinimumClientSize(int width, int height) {
    fitting_.setMinimumClient(QSize(width, height));
}

void QtWindow::setOuterHeight(int twips) { fitting_.setOuterHeight(PixelsFromTwips(twips)); }

void QtWindow::setOuterWidth(int twips) { fitting_.setOuterWidth(PixelsFromTwips(twips)); }

void QtWindow::followFrame() { fitting_.followFrame(); }

void QtWindow::show() {
    if (widget_->isVisible() || closed_) return;
    // Known before mapping, the frame lets the window open at its final size.
    widget_->winId();
    if (const auto extents = RequestFrameExtents(*widget_->windowHandle()))
        fitting_.setFrame(*extents);
    WatchForDestruction(*widget_, [this] { widget_->close(); });
    // Qt's own title bar on Wayland asks for a maximise whatever the window's
    // flags say, and the compositor's answer is binding: take it, and the
    // state change below asks for the normal state, and so the size, back.
    if (OnWayland())
        connect(widget_->windowHandle(), &QWindow::windowStateChanged, this,
                [this](Qt::WindowState state) {
                    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
                        fitting_.release();
                });
    // A window manager places the window itself, and a window that never moves
    // itself never lands where the manager has not yet settled it. With none,
    // it opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && !ManagerPlacesWindows()) {
        const QRect area = screen->availableGeometry();
        const QSize outer = widget_->size().grownBy(fitting_.frame());
        widget_->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    widget_->show();
    widget_->activateWindow();
}

void QtWindow::close() { widget_->close(); }

void QtWindow::markClosed() {
    closed_ = true;
    alarm_.stop();
    wake_.stop();
    // A close of the window behind the game-over box is the player's request
    // to end, as at any other moment.
    if (box_ != nullptr) box_->done(QMessageBox::Ok);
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
    GameOverBox box(*widget_, QString::fromStdString(prompt), crashArea());
    box_ = &box;
    box.run();
    box_ = nullptr;
}

// The head, drawn above everything, is where the game ended.
QRect QtWindow::crashArea() const {
    for (auto layer = scene_.layers.rbegin(); layer != scene_.layers.rend(); ++layer)
        if (const auto* raised = std::get_if<RaisedOf>(&*layer))
            if (const Shape* head = raised->array->raised()) return Covered(*head);
    return {};
}

void QtWindow::invalidate(const Box& area) { widget_->update(Covered(area)); }

void QtWindow::controlsChanged() {
    if (const PushButton* b = scene_.button) MirrorButton(widget_->command1, *b);
    if (const TextBox* t = scene_.textBox; t != nullptr && (t->visible() || widget_->text1))
        MirrorTextBox(textBox(), *t);
    if (const Timer* t = scene_.timer) alarm_.follow(*t);
}

void QtWindow::tick() {
    if (handlers_ == nullptr || closed_) return;
    ++ticksDelivered_;
    handlers_->Timer1_Timer();
}

QPlainTextEdit& QtWindow::textBox() {
    // Made on first use: most games never show it, and making it loads the
    // fonts before the window can open.
    if (!widget_->text1 && scene_.textBox != nullptr)
        widget_->text1 = MakeTextBox(*widget_, *scene_.textBox);
    return *widget_->text1;
}

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    // The compositor's own report of the normal state after an enlarged one:
    // the window has its size back and keeps it again.
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() &&
        watched == widget_->windowHandle()) {
        if ((static_cast<QWindowStateChangeEvent&>(*event).oldState() & Enlarged) &&
            !(widget_->windowHandle()->windowStates() & Enlarged))
            fitting_.hold();
    }
    // While the game-over box is up the form takes no input: every key and
    // mouse event meets the window handle first, and stops there.
    if (box_ != nullptr && watched == widget_->windowHandle() && IsInput(event->type()))
        return true;
    // Key preview: every key-down reaches the game once, through the window,
    // before whichever control has the focus.
    if (event->type() == QEvent::KeyPress && watched == widget_->windowHandle() &&
        handlers_ != nullptr && !closed_)
        handlers_->Form_KeyDown(GameKeyCode(static_cast<QKeyEvent&>(*event)),
                                GameShift(static_cast<QKeyEvent&>(*event).modifiers()));
    return QObject::eventFilter(watched, event);
}

}  // namespace worm

// The meta-object code here rather than in a file of its own, which would
// parse the Qt Widgets headers once more.
#include "moc_QtWindow.cpp"
