#include "program/NoDisplay.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "cmdline/CommandLine.h"
#include "qt/MessageFilter.h"

namespace worm {

namespace {

struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString message;
};
// Messages held while the platform starts, by the filter that holds them;
// Qt's threads give messages too. Once they are let go, the rest pass at once.
std::mutex heldMutex;
std::vector<Held> held;
bool letGo = false;
std::optional<MessageFilter> holding;
QStringList startArguments;

QString Named(const char* variable, const QString& value) {
    return value.isEmpty()
               ? QStringLiteral("%1 is not set").arg(QLatin1String(variable))
               : QStringLiteral("%1=%2").arg(QLatin1String(variable), ShownArgument(value));
}

// The libraries below Qt (libwayland's "XDG_RUNTIME_DIR is invalid or not
// set") write to standard error themselves while the platform starts: what
// they write is held too, in a file of its own, so that a failed start says
// one line.
struct HeldStandardError {
    int saved = -1;
    std::FILE* file = nullptr;

    void hold() {
#if defined(Q_OS_UNIX)
        std::fflush(stderr);
        file = std::tmpfile();
        saved = file != nullptr ? ::dup(2) : -1;
        if (saved < 0 || ::dup2(::fileno(file), 2) < 0) release(false);
#endif
    }
    // Standard error back, and what was held written to it or dropped.
    void release(bool passOn) {
#if defined(Q_OS_UNIX)
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, 2);
            ::close(saved);
            saved = -1;
        }
        if (file == nullptr) return;
        if (passOn) {
            std::rewind(file);
            char buffer[4096];
            while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
                std::fwrite(buffer, 1, n, stderr);
            std::fflush(stderr);
        }
        std::fclose(file);
        file = nullptr;
#else
        (void)passOn;
#endif
    }
};
HeldStandardError heldError;

[[noreturn]] void Report(const QString& line) {
    heldError.release(false);
    std::fprintf(stderr, "worm-arcade: %s\n", qPrintable(line));
    std::fflush(stderr);
    std::_Exit(1);
}

bool Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::lock_guard lock(heldMutex);
    if (letGo) return false;
    if (type == QtFatalMsg) {
        // A platform asked for by name that does not exist is no display problem.
        for (const Held& m : held)
            if (m.message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
                Report(m.message);
        Report(QStringLiteral("cannot connect to a display (%1)")
                   .arg(DisplaysTried(startArguments, [](const char* name) {
                       return qEnvironmentVariable(name);
                   })));
    }
    held.push_back({type, context.file, context.function, context.category, context.line, message});
    return true;
}

}  // namespace

QString DisplaysTried(const QStringList& arguments,
                      const std::function<QString(const char*)>& variable) {
    // The platforms in Qt's order: the one named on the command line, else
    // QT_QPA_PLATFORM's list, else Wayland where a session offers it, then X11.
    QStringList platforms;
    if (const QString named = QtOptionValue(arguments, "platform").value_or(QString());
        !named.isEmpty())
        platforms << named;
    else if (const QString listed = variable("QT_QPA_PLATFORM"); !listed.isEmpty())
        platforms = listed.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    else {
        if (!variable("WAYLAND_DISPLAY").isEmpty() || variable("XDG_SESSION_TYPE") == "wayland")
            platforms << QStringLiteral("wayland");
        platforms << QStringLiteral("xcb");
    }
    QStringList tried;
    for (const QString& platform : platforms) {
        const QString base = platform.section(QLatin1Char(':'), 0, 0);
        if (base == QLatin1String("xcb")) {
            const QString display = QtOptionValue(arguments, "display").value_or(QString());
            tried << (display.isEmpty()
                          ? Named("DISPLAY", variable("DISPLAY"))
                          : QStringLiteral("-display %1").arg(ShownArgument(display)));
        } else if (base.startsWith(QLatin1String("wayland"))) {
            QString wayland = Named("WAYLAND_DISPLAY", variable("WAYLAND_DISPLAY"));
            // A socket named by its bare name lies in the runtime folder.
            const QString runtime = variable("XDG_RUNTIME_DIR");
            if (!variable("WAYLAND_DISPLAY").startsWith(QLatin1Char('/')) &&
                !runtime.startsWith(QLatin1Char('/')))
                wayland += QStringLiteral(", ") + Named("XDG_RUNTIME_DIR", runtime);
            tried << wayland;
        } else {
            tried << QStringLiteral("platform %1").arg(ShownArgument(base));
        }
    }
    return tried.join(QStringLiteral("; "));
}

void BeginStartup(int argc, char** argv) {
    startArguments = ArgumentsFromBytes(argc, argv);
    held.clear();
    letGo = false;
    holding.emplace(Hold);
    heldError.hold();
}

void EndStartup() {
    heldError.release(true);
    std::vector<Held> messages;
    {
        const std::lock_guard lock(heldMutex);
        letGo = true;
        messages.swap(held);
    }
    for (const Held& m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        holding->passOn(m.type, context, m.message);
    }
    holding.reset();
}

}  // namespace worm
