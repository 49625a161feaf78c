/*
 * Holds Qt's messages while the platform starts and replays them to the earlier handler once it
 * runs, or turns a fatal start into one line on stderr. BeginStartup saves the arguments, points
 * `held` at a static list and installs Filter. It keeps the handler it replaced in `passOn`.
 * EndStartup clears `held` and replays the list. From then on Filter hands each message straight
 * on. DisplaysTried names the displays Qt would have tried, for the report.
 */
#include "qt/NoDisplay.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace worm {

namespace {

// Holds copies of the context's strings: QMessageLogContext keeps only pointers, which need not
// outlive the handler call.
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString message;
};
// Messages held while the platform starts; none once it runs.
std::vector<Held>* held = nullptr;
// The handler Filter replaced; it gets every message once startup ends.
QtMessageHandler passOn = nullptr;
QStringList startArguments;

// The value of a Qt option, "-name value" or "--name value", as Qt reads it.
QString OptionValue(const QStringList& arguments, const QString& name) {
    // Index 0 is the program, and a name in last place has no value, so {"worm","-platform","xcb"}
    // gives "xcb".
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-" + name || arguments[i] == "--" + name) return arguments[i + 1];
    return {};
}

// Empty reads as unset: Named("DISPLAY", "") gives "DISPLAY is not set", and ":0" gives
// "DISPLAY=:0".
QString Named(const char* variable, const QString& value) {
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(variable))
                           : QStringLiteral("%1=%2").arg(QLatin1String(variable), value);
}

[[noreturn]] void Report(const QString& line) {
    std::fprintf(stderr, "worm: %s\n", qPrintable(line));
    std::fflush(stderr);
    // _Exit runs no exit handlers or destructors, hence the explicit flush above.
    std::_Exit(1);
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (held == nullptr) return passOn(type, context, message);
    // A fatal message during startup ends the program here with exit status 1, reporting either a
    // held plugin-not-found line or the displays tried.
    if (type == QtFatalMsg) {
        // A platform asked for by name that does not exist is no display problem.
        for (const Held& m : *held)
            if (m.message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
                Report(m.message);
        Report(QStringLiteral("cannot connect to a display (%1)")
                   .arg(DisplaysTried(startArguments, [](const char* name) {
                       return qEnvironmentVariable(name);
                   })));
    }
    held->push_back(
        {type, context.file, context.function, context.category, context.line, message});
}

}  // namespace

// With no -platform, QT_QPA_PLATFORM empty and WAYLAND_DISPLAY "wayland-0", this gives
// "WAYLAND_DISPLAY=wayland-0; DISPLAY is not set".
QString DisplaysTried(const QStringList& arguments,
                      const std::function<QString(const char*)>& variable) {
    // The platforms in Qt's order: the one named on the command line, else
    // QT_QPA_PLATFORM's list, else Wayland where a session offers it, then X11.
    QStringList platforms;
    if (const QString named = OptionValue(arguments, QStringLiteral("platform")); !named.isEmpty())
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
        // Text after the first colon is dropped, so "xcb:opt" counts as xcb, and "wayland-egl"
        // falls under the wayland branch.
        const QString base = platform.section(QLatin1Char(':'), 0, 0);
        if (base == QLatin1String("xcb")) {
            const QString display = OptionValue(arguments, QStringLiteral("display"));
            tried << (display.isEmpty() ? Named("DISPLAY", variable("DISPLAY"))
                                        : QStringLiteral("-display %1").arg(display));
        } else if (base.startsWith(QLatin1String("wayland"))) {
            tried << Named("WAYLAND_DISPLAY", variable("WAYLAND_DISPLAY"));
        } else {
            tried << QStringLiteral("platform %1").arg(base);
        }
    }
    return tried.join(QStringLiteral("; "));
}

void BeginStartup(int argc, char** argv) {
    startArguments.clear();
    for (int i = 0; i < argc; ++i) startArguments << QString::fromLocal8Bit(argv[i]);
    // Static so that `held` stays valid after return; cleared in case startup begins again.
    static std::vector<Held> messages;
    messages.clear();
    held = &messages;
    passOn = qInstallMessageHandler(Filter);
}

void EndStartup() {
    // Needs BeginStartup first. `held` is cleared before the replay, so a message raised during it
    // goes straight on rather than into the list being walked.
    std::vector<Held>& messages = *held;
    held = nullptr;
    for (const Held& m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        passOn(m.type, context, m.message);
    }
    messages.clear();
}

}  // namespace worm
