// The CPU a level change costs in the real window: the game is set one food
// item short of map 8 (120 walls) with the food ahead of the head, and the
// next timer tick eats it and runs the load and its fly-in. Prints
//   walls <n> seconds <wall clock> cpu <process CPU seconds>
// for the tick that did it.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <random>

#include "TickProbe.h"
#include "support/Game.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace worm;
    QApplication app(argc, argv);
    bench::QtGame game(std::random_device{}());
    QtWindow& window = game.window;
    Form1& form = game.form;
    bench::TickProbe probe(window, form);
    form.Form_Load();

    Module1& m = form.state;
    m.LevelIndex = 7;
    m.Bonus = 79;
    testing::PutFoodAhead(form);

    double wall0 = 0;
    double cpu0 = 0;
    probe.before = [&](bench::TickProbe::Clock::time_point t) {
        wall0 = std::chrono::duration<double>(t.time_since_epoch()).count();
        cpu0 = CpuSeconds();
    };
    probe.after = [&] {
        if (m.LevelIndex != 8) return;
        const double cpu = CpuSeconds() - cpu0;
        const double wall =
            std::chrono::duration<double>(bench::TickProbe::Clock::now().time_since_epoch())
                .count() -
            wall0;
        std::printf("walls %d seconds %.3f cpu %.4f\n", m.WallCount, wall, cpu);
        std::fflush(stdout);
        form.Timer1.setInterval(0);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    };
    return QApplication::exec();
}
