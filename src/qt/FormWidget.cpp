#include "qt/FormWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "qt/InputCodes.h"
#include "qt/OneSize.h"
#include "qt/Painting.h"
#include "qt/QtWindow.h"

namespace worm {

namespace {

// A plain widget is a client area to accessibility tools ("filler" over
// AT-SPI); the game's form is its application's window ("frame").
QAccessibleInterface* FormAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(FormWidget::staticMetaObject.className()) &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

FormWidget::FormWidget(QtWindow& owner)
    : QWidget(nullptr, Qt::Window | OneSizeTitleBar | Qt::WindowMinimizeButtonHint),
      command1(this),
      owner_(owner) {
    static const bool accessible = [] {
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    // Not opaque, as a window is by default: Qt fills each area it repaints
    // with the face colour first, so a shape's old place needs no paint of
    // its own and the scene paints only the shapes.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    command1.hide();
}

void FormWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Outlines in the text colour that goes with the face colour behind them,
    // so a dark palette keeps them in sight; the default one's is black.
    PaintScene(painter, owner_.scene(), event->region(), palette().color(QPalette::WindowText));
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    owner_.followFrame();
    owner_.sizeChanged();
}

void FormWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Framing the window moves its client area: the frame may be known now.
    owner_.followFrame();
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Minimising and restoring are size changes to the game.
    owner_.sizeChanged();
}

// Nor does a press on a window out of sight: the player was not aiming at it.
void FormWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_.handlers() == nullptr || owner_.closed() || owner_.outOfSight()) return;
    const QPointF pos = event->position();
    owner_.handlers()->Form_MouseDown(GameButton(event->button()), GameShift(event->modifiers()),
                                      static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_.handlers() == nullptr || owner_.closed() || owner_.outOfSight()) return;
    const QPointF pos = event->position();
    owner_.handlers()->Form_MouseUp(GameButton(event->button()), GameShift(event->modifiers()),
                                    static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void FormWidget::closeEvent(QCloseEvent* event) {
    owner_.markClosed();
    event->accept();
}

}  // namespace worm

// The meta-object code here rather than in a file of its own, which would
// parse the Qt Widgets headers once more.
#include "moc_FormWidget.cpp"
