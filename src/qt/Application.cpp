#include "qt/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace worm {

namespace {

// The game draws with the processor alone. Left to itself, Qt's Wayland client
// loads the whole OpenGL driver stack all the same, some 50 MB, for buffers
// nobody asks for: naming no buffer integration keeps it to shared memory. Qt
// reports that choice as two warnings, which are no news here.
constexpr const char* BufferIntegration = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
constexpr const char* SharedMemoryOnly = "shared-memory-only";
bool sharedMemoryOnly = false;

struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString message;
};
// Messages held while the platform starts; none once it runs.
std::vector<Held>* held = nullptr;
QtMessageHandler passOn = nullptr;

bool ReportsTheChoice(const QMessageLogContext& context, const QString& message) {
    return sharedMemoryOnly && context.category != nullptr &&
           qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
           message.contains(QLatin1String("client buffer integration"), Qt::CaseInsensitive);
}

[[noreturn]] void NoDisplay() {
    const bool wayland = qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("wayland");
    const char* variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty())
        std::fprintf(stderr, "worm: cannot connect to a display (%s is not set)\n", variable);
    else
        std::fprintf(stderr, "worm: cannot connect to a display (%s=%s)\n", variable,
                     value.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// While the platform starts, a fatal message means it found no display: one
// line replaces Qt's long advice, and the messages held before it go too.
void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (ReportsTheChoice(context, message)) return;
    if (held == nullptr) return passOn(type, context, message);
    if (type == QtFatalMsg) {
        // A platform asked for by name that does not exist is no display problem.
        for (const Held& m : *held)
            if (m.message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
                std::fprintf(stderr, "worm: %s\n", qPrintable(m.message)), std::_Exit(1);
        NoDisplay();
    }
    held->push_back(
        {type, context.file, context.function, context.category, context.line, message});
}

// A session that ends, or a terminal's Ctrl+C, closes the window as its close
// box does, so the program ends with 0. The handler only wakes the event loop.
int wakeUp[2] = {-1, -1};

void RequestClose(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[1], &byte, 1);
}

void CloseOnTermination(QApplication& app) {
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        while (::read(wakeUp[0], &byte, 1) > 0) {
        }
        QApplication::closeAllWindows();
    });
    struct sigaction action {};
    action.sa_handler = RequestClose;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    sharedMemoryOnly = !qEnvironmentVariableIsSet(BufferIntegration);
    if (sharedMemoryOnly) qputenv(BufferIntegration, SharedMemoryOnly);

    std::vector<Held> messages;
    held = &messages;
    passOn = qInstallMessageHandler(Filter);
    auto app = std::make_unique<QApplication>(argc, argv);
    held = nullptr;
    for (const Held& m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        passOn(m.type, context, m.message);
    }
    CloseOnTermination(*app);
    return app;
}

}  // namespace worm
