// What an ordinary tick repaints in the real window: runs ticks by hand, lets
// each be painted, and prints the median and largest area per tick, read from
// the paint events the window receives:
//   repaint <median px> <max px> ticks <n>
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "TickProbe.h"

namespace {

// Sums the pixels of every region the window is asked to paint: the region,
// not its bounding box, since Qt merges a tick's far-apart cells into one event.
class PaintedArea final : public QObject {
public:
    long long pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<long long>(r.width()) * r.height();
        return QObject::eventFilter(watched, event);
    }
};

void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace worm;
    QApplication app(argc, argv);
    bench::QtGame game(7);
    QtWindow& window = game.window;
    Form1& form = game.form;
    PaintedArea painted;
    window.widget().installEventFilter(&painted);
    form.Form_Load();
    // Ticks come from here, one at a time, each painted before the next.
    form.Timer1.setInterval(0);
    form.state.FoodRow = 0;
    Settle(500);

    std::vector<long long> area;
    for (int i = 0; i < 30; ++i) {
        const long long before = painted.pixels;
        form.Timer1_Timer();
        Settle(100);
        area.push_back(painted.pixels - before);
    }
    const long long max = *std::max_element(area.begin(), area.end());
    std::sort(area.begin(), area.end());
    std::printf("repaint %lld %lld ticks %zu\n", area[area.size() / 2], max, area.size());
    return 0;
}
