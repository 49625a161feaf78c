// The floor: an empty Qt window of the game's size with a 300 ms timer that
// does nothing. Whatever the game costs above this is the game's own.
// With --controls it also holds what the game's window holds before the
// first level loads, a visible push button and a hidden text box, to tell
// Qt's one-time costs for those (fonts, accessibility) from the game's.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Worm");
    window.resize(608, 450);
    if (argc > 1 && std::strcmp(argv[1], "--controls") == 0) {
        auto* button = new QPushButton("Command1", &window);
        button->setGeometry(24, 384, 49, 25);
        auto* text = new QPlainTextEdit(&window);
        text->setGeometry(8, 240, 577, 129);
        text->hide();
    }
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    long ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(300);
    window.show();
    return QApplication::exec();
}
