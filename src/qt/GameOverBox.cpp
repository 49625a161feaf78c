#include "qt/GameOverBox.h"

#include <QApplication>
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

// While the box is up the form takes no input: the game has ended, and the
// box alone answers. Every key and mouse event meets the form's window handle
// first; an application filter, installed last, sees it before the form's
// own key preview does.
class FormInputStop final : public QObject {
public:
    explicit FormInputStop(const QWidget& form) : form_(form) { qApp->installEventFilter(this); }
    ~FormInputStop() override { qApp->removeEventFilter(this); }
    FormInputStop(const FormInputStop&) = delete;
    FormInputStop& operator=(const FormInputStop&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_.windowHandle() && IsInput(event->type())) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget& form_;
};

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
      crash_(crash),
      sight_(*this, {}) {
    // Wide enough that a window manager shows the title "Worm" whole, however
    // short the prompt.
    constexpr int MinimumWidth = 240;
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(
            new QSpacerItem(MinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
    // Not modal in Qt's sense: a modal box would make Qt drop the close of
    // the window behind it. The form ignores input while the box runs.
    setWindowModality(Qt::NonModal);
    setWindowFlags(Qt::Dialog | OneSizeTitleBar);
    // A maximise is undone as the game window's is: a full one by the normal
    // state, one on a single axis (fluxbox's) declined where the manager sets it.
    new NormalState(*this);
    sight_.onManagerChange([this](ManagerProperty which) {
        if (which == ManagerProperty::State && windowHandle() != nullptr)
            DeclineOneAxisMaximise(*windowHandle());
    });
}

void GameOverBox::run() {
    const FormInputStop stop(form_);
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
    sight_.watch();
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
