// What an ordinary tick repaints in the real window: runs ticks by hand, lets
// each be painted, and prints the median and largest area per tick from
// FormWidget::repaintedArea:
//   repaint <median px> <max px> ticks <n>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "TickProbe.h"

namespace {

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
    form.Form_Load();
    // Ticks come from here, one at a time, each painted before the next.
    form.Timer1.setInterval(0);
    form.state.FoodRow = 0;
    Settle(500);

    std::vector<long long> area;
    for (int i = 0; i < 30; ++i) {
        const long long before = window.widget().repaintedArea;
        form.Timer1_Timer();
        Settle(100);
        area.push_back(window.widget().repaintedArea - before);
    }
    const long long max = *std::max_element(area.begin(), area.end());
    std::sort(area.begin(), area.end());
    std::printf("repaint %lld %lld ticks %zu\n", area[area.size() / 2], max, area.size());
    return 0;
}
