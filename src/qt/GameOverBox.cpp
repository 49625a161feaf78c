#include "qt/GameOverBox.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>
#include <array>
#include <limits>

#include "qt/OneSize.h"

namespace worm {

namespace {

// `r` moved the least distance that puts it inside `area`, as far as it fits.
QRect Inside(QRect r, const QRect& area) {
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

long long Area(const QRect& r) { return r.isEmpty() ? 0 : 1LL * r.width() * r.height(); }

}  // namespace

QPoint PlaceBeside(const QRect& window, const QRect& crash, QSize box, const QRect& screen) {
    const QPoint centre = window.center();
    const std::array<QPoint, 4> beside = {
        QPoint(centre.x() - box.width() / 2, window.bottom() + 1),
        QPoint(centre.x() - box.width() / 2, window.top() - box.height()),
        QPoint(window.right() + 1, centre.y() - box.height() / 2),
        QPoint(window.left() - box.width(), centre.y() - box.height() / 2),
    };
    // A cell's width round the crash, so the worm just before it shows too.
    const int margin = crash.width();
    const QRect keep = crash.adjusted(-margin, -margin, margin, margin);
    QPoint best = beside[0];
    long long bestCost = std::numeric_limits<long long>::max();
    for (const QPoint& p : beside) {
        const QRect r = Inside(QRect(p, box), screen);
        const long long cost = (r.intersects(keep) ? Area(window) : 0) + Area(r & window);
        if (cost < bestCost) {
            bestCost = cost;
            best = r.topLeft();
        }
    }
    return best;
}

GameOverBox::GameOverBox(QWidget& form, const QString& prompt, const QRect& crash)
    : QMessageBox(QMessageBox::NoIcon, QStringLiteral("Worm"), prompt, QMessageBox::Ok, &form),
      form_(form),
      crash_(crash) {
    // Wide enough that a window manager shows the title "Worm" whole, however
    // short the prompt.
    constexpr int MinimumWidth = 240;
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(
            new QSpacerItem(MinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
    // Not modal in Qt's sense: a modal box would make Qt drop the close of
    // the window behind it. The form ignores input while the box is up.
    setWindowModality(Qt::NonModal);
    // No maximise button where the window system heeds the flags; where it
    // does not (Qt's own title bar on Wayland), the maximise is undone.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    new NormalState(*this);
}

void GameOverBox::run() {
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    // The box takes the keyboard as it appears, so Return closes it at once.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
    if (isVisible()) loop.exec();
}

void GameOverBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);  // settles the box's size
    HoldSize(*this, size());
    const QScreen* screen = form_.screen();
    if (screen == nullptr) return;
    // Before it maps, the box's decorations are not known: the form's stand in.
    const QMargins frame =
        form_.windowHandle() != nullptr ? form_.windowHandle()->frameMargins() : QMargins();
    const QRect window = form_.frameGeometry();
    const QRect crash(form_.mapToGlobal(crash_.topLeft()), crash_.size());
    const QPoint outer =
        PlaceBeside(window, crash, size().grownBy(frame), screen->availableGeometry());
    // Unmapped, the box is placed by its client area: the frame goes round it.
    move(outer + QPoint(frame.left(), frame.top()));
}

}  // namespace worm
