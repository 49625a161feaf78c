// How closely the real window's timer keeps the tick interval: logs when each
// tick reaches the game, at 300, 38 and 10 ms, and prints one line each:
//   interval <ms> ticks <n> median <ms> p95 <ms> worst <ms>
// with the median period's distance from the interval and the 95th percentile
// and largest of the periods' distances from it.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "TickProbe.h"

namespace {

struct Phase {
    int interval;
    size_t periods;
};
constexpr Phase Phases[] = {{300, 40}, {38, 150}, {10, 400}};

}  // namespace

int main(int argc, char* argv[]) {
    using namespace worm;
    QApplication app(argc, argv);
    bench::QtGame game(7);
    QtWindow& window = game.window;
    Form1& form = game.form;
    bench::TickProbe probe(window, form);
    form.Form_Load();

    size_t phase = 0;
    std::vector<double> stamps;  // ms
    const auto start = [&] {
        stamps.clear();
        form.Timer1.setInterval(Phases[phase].interval);
    };
    probe.before = [&](bench::TickProbe::Clock::time_point t) {
        stamps.push_back(std::chrono::duration<double, std::milli>(t.time_since_epoch()).count());
        // The first period after a change of interval is a partial one.
        if (stamps.size() < Phases[phase].periods + 2) return;
        std::vector<double> deviation;
        for (size_t i = 2; i < stamps.size(); ++i)
            deviation.push_back(stamps[i] - stamps[i - 1] - Phases[phase].interval);
        std::sort(deviation.begin(), deviation.end());
        std::vector<double> distance;
        for (double d : deviation) distance.push_back(std::fabs(d));
        std::sort(distance.begin(), distance.end());
        std::printf("interval %d ticks %zu median %.3f p95 %.3f worst %.3f\n",
                    Phases[phase].interval, deviation.size(), deviation[deviation.size() / 2],
                    distance[distance.size() * 95 / 100], distance.back());
        std::fflush(stdout);
        if (++phase == std::size(Phases)) {
            form.Timer1.setInterval(0);
            QTimer::singleShot(0, qApp, &QApplication::quit);
            return;
        }
        QTimer::singleShot(0, qApp, start);
        form.Timer1.setInterval(0);
    };
    // Ten points would load a level with walls and end the run on one.
    probe.after = [&] {
        if (form.state.Bonus >= 8) form.state.FoodRow = 0;
    };
    start();
    return QApplication::exec();
}
