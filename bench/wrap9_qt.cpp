// The game after its ninth wrap, at interval 0, waiting for Esc. Each wrap is
// forced through the real window's timer: before each tick the game is one
// meal from the end of the last map, with the meal where the head goes, so
// nine ticks make nine wraps (300 ms, 150, ... 1 ms apart). Then it prints
//   ready <pid> <window id>
// and runs on as the program does, until Esc closes the window.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <random>

#include "TickProbe.h"
#include "support/Game.h"

int main(int argc, char* argv[]) {
    using namespace worm;
    QApplication app(argc, argv);
    bench::QtGame game(std::random_device{}());
    QtWindow& window = game.window;
    Form1& form = game.form;
    bench::TickProbe probe(window, form);
    form.Form_Load();
    if (window.closed()) return 0;

    Module1& m = form.state;
    const auto lastMeal = [&] {
        m.LevelIndex = 10;
        m.Bonus = static_cast<int16_t>(m.Bonus / 110 * 110 + 109);
        testing::PutFoodAhead(form);
    };
    lastMeal();
    bool ready = false;
    probe.after = [&] {
        // A tick the timer delivers inside the load, which the game drops, is
        // no wrap of its own.
        if (ready || window.closed() || form.loading() || m.LevelIndex != 0) return;
        if (form.Timer1.interval() > 0) return lastMeal();
        ready = true;
        std::printf("ready %d %llu\n", static_cast<int>(getpid()),
                    static_cast<unsigned long long>(window.widget().winId()));
        std::fflush(stdout);
    };
    return QApplication::exec();
}
