#include "qt/QtWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "qt/ControlWidgets.h"
#include "qt/DestroyWatch.h"
#include "qt/FrameExtents.h"
#include "qt/GameOverBox.h"
#include "qt/Painting.h"
#include "qt/WindowSystem.h"

namespace worm {

QtWindow::QtWindow()
    : widget_(std::make_unique<FormWidget>(*this)),
      oneSize_(*widget_),
      fitting_(*widget_, oneSize_),
      keyPreview_(*this),
      // Out of sight is as minimised to the game: a size change that pauses it.
      sight_(*widget_, [this] { sizeChanged(); }),
      alarm_([this] { tick(); }) {
    // No tick before the player has seen the window: one that a manager's
    // rule opens on another workspace would otherwise play on unseen.
    alarm_.hold(true);
    sight_.onFirstSight([this] { alarm_.hold(false); });
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&widget_->command1, &QPushButton::clicked, this, [this] {
        if (handlers_ != nullptr && !closed_) handlers_->Command1_Click();
    });
}

QtWindow::~QtWindow() = default;

void QtWindow::attach(const Scene& scene, FormEvents& handlers) {
    scene_ = scene;
    handlers_ = &handlers;
    // The controls as they stand; from here on each change comes on its own.
    if (const PushButton* b = scene_.button) MirrorButton(widget_->command1, *b);
    if (const TextBox* t = scene_.textBox; t != nullptr && t->visible())
        controlChanged(*t, ControlProperty::Visible);
    if (const Timer* t = scene_.timer) alarm_.follow(*t);
}

void QtWindow::setCaption(const std::string& caption) {
    widget_->setWindowTitle(QString::fromStdString(caption));
}

std::string QtWindow::caption() const { return widget_->windowTitle().toStdString(); }

// A window the player cannot see reports no width, as a minimised one does.
int QtWindow::clientWidth() const {
    return minimized() || sight_.outOfSight() ? 0 : widget_->width();
}

// The widget learns of a minimise from the window system's report; on Wayland
// there is none, and the window's own request is what counts.
bool QtWindow::minimized() const {
    const QWindow* handle = widget_->windowHandle();
    return widget_->isMinimized() ||
           (handle != nullptr && handle->windowStates() & Qt::WindowMinimized);
}

int QtWindow::clientHeight() const { return widget_->height(); }

void QtWindow::sizeChanged() {
    if (handlers_ != nullptr && !closed_) handlers_->Form_Resize();
}

void QtWindow::setClientSize(int width, int height) { oneSize_.hold(QSize(width, height)); }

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
    // A signal may have come while the manager was asked: no window then.
    if (closed_) return;
    WatchForDestruction(*widget_, [this] { widget_->close(); });
    FillMargins(*widget_->windowHandle(), widget_->palette().color(QPalette::Window));
    sight_.watch();
    // A manager that takes its decorations away or puts them back (openbox's
    // Un/Decorate) may neither move nor resize the window; a maximise on one
    // axis (fluxbox's) is declined as a full one is.
    sight_.onManagerChange([this](ManagerProperty which) {
        if (which == ManagerProperty::Frame)
            followFrame();
        else
            DeclineOneAxisMaximise(*widget_->windowHandle());
    });
    oneSize_.watch();
    if (OnWayland()) {
        QWindow& handle = *widget_->windowHandle();
        connect(&handle, &QWindow::windowStateChanged, this, [this, &handle] {
            // The compositor never reports a minimise: the request is all the
            // game learns, and it pauses on it as on any minimise.
            if (handle.windowStates() & Qt::WindowMinimized) sizeChanged();
        });
    }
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

void QtWindow::controlChanged(const PushButton& button, ControlProperty /*what*/) {
    MirrorButton(widget_->command1, button);
}

void QtWindow::controlChanged(const TextBox& box, ControlProperty what) {
    // A box never shown is made when it first shows, with the text set by then.
    if (!widget_->text1 && !box.visible()) return;
    QPlainTextEdit& real = textBox();
    if (what == ControlProperty::Text)
        real.setPlainText(QString::fromStdString(box.textSet()));
    else
        real.setVisible(box.visible());
}

void QtWindow::controlChanged(const Timer& timer, ControlProperty /*what*/) {
    alarm_.follow(timer);
}

// Read when asked for: the player's typing stays in the real box.
std::optional<std::string> QtWindow::editedText(const TextBox& box) const {
    if (&box != scene_.textBox || !widget_->text1) return std::nullopt;
    return widget_->text1->toPlainText().toStdString();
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

}  // namespace worm

// The meta-object code here rather than in a file of its own, which would
// parse the Qt Widgets headers once more.
#include "moc_QtWindow.cpp"
