#include "cmdline/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cmdline/StandardOutput.h"
#include "game/EscapedBytes.h"
#include "game/LevelFile.h"

namespace worm {
namespace {

// Qt 6.4's own options, as Debian 12 ships it: those that QGuiApplication and
// QApplication take on every platform (their constructors' documentation,
// doc.qt.io/qt-6.4/qguiapplication.html#QGuiApplication and
// qapplication.html#QApplication, with -testability, which Qt reads too), and
// those of the X11 platform plugin. Known here so that they are not refused,
// and hidden so that --help lists the game's options rather than Qt's.
// QtOptionsTest hands each to Qt, which must take it from the arguments, and
// its value joined by "=" exactly where the table says Qt reads that too.
constexpr QtOption kQtOptions[] = {
    {"platform", "name", nullptr, false},
    {"platformpluginpath", "path", nullptr, false},
    {"platformtheme", "theme", nullptr, false},
    {"plugin", "plugin", nullptr, false},
    {"qmljsdebugger", "options", nullptr, true},
    {"qwindowgeometry", "geometry", nullptr, false},
    {"qwindowicon", "icon", nullptr, false},
    {"qwindowtitle", "title", nullptr, false},
    {"session", "id", nullptr, false},
    {"reverse", nullptr, nullptr, false},
    {"testability", nullptr, nullptr, false},
    {"style", "style", nullptr, true},
    {"stylesheet", "file", nullptr, true},
    {"widgetcount", nullptr, nullptr, false},
    {"display", "display", "xcb", false},
    {"geometry", "geometry", "xcb", false},
    {"title", "title", "xcb", false},
    {"icon", "icon", "xcb", false},
    {"name", "name", "xcb", false},
    {"visual", "visual", "xcb", false},
    {"nograb", nullptr, "xcb", false},
    {"dograb", nullptr, "xcb", false},
};

QString ProgramName(const QStringList& arguments) {
    const QString name = QFileInfo(arguments[0]).fileName();
    return name.isEmpty() ? QStringLiteral("worm-arcade") : ShownArgument(name);
}

// The unknown option as the player typed it, dashes included.
QString AsTyped(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        const QString typed = bare;
        while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
        if (bare == name) return typed;
    }
    return name;
}

const QtOption* FindQtOption(const QString& name) {
    for (const QtOption& qt : kQtOptions)
        if (name == QLatin1String(qt.name)) return &qt;
    return nullptr;
}

// A value as the shell must be given it: quoted where it is empty or holds
// anything but letters, digits and a few marks (a title with a space).
QString ForShell(const QString& value) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.,:/+@%=-]+$"));
    if (plain.match(value).hasMatch()) return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// An option as given: its name without the dashes, as typed up to any "=",
// its value joined by "=", or the argument after it where it takes a value.
struct GivenOption {
    QString name;
    QString typed;
    const QtOption* qt;  // nullptr for the game's own, or none
    std::optional<QString> joined;
    std::optional<QString> next;
};

// The options in the arguments, walked as the parser walks them, so that a
// value after a space, such as a title "-a=b" or "-display", is not taken for
// an option; "--" ends them.
std::vector<GivenOption> OptionsGiven(const QStringList& arguments) {
    std::vector<GivenOption> given;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) break;
        if (!argument.startsWith(QLatin1Char('-'))) continue;
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        GivenOption option;
        option.name = argument.mid(dashes, equals < 0 ? -1 : equals - dashes);
        option.typed = argument.left(equals);
        option.qt = FindQtOption(option.name);
        if (equals >= 0)
            option.joined = argument.mid(equals + 1);
        else if (option.name == QLatin1String("levels") || (option.qt && option.qt->valueName))
            if (++i < arguments.size()) option.next = arguments[i];
        given.push_back(std::move(option));
    }
    return given;
}

// QCommandLineParser takes "-platform=offscreen" as Qt's option and lets it
// pass, but Qt reads most of its options only with the value after a space:
// the game would then start on the default platform without a word.
std::optional<QString> JoinedQtValue(const QStringList& arguments) {
    for (const GivenOption& option : OptionsGiven(arguments)) {
        if (option.joined && option.qt && option.qt->valueName && !option.qt->joined) {
            const QString typed = ShownArgument(option.typed);
            return QStringLiteral("Qt reads '%1' with its value after a space: %1 %2")
                .arg(typed, ForShell(ShownArgument(*option.joined)));
        }
    }
    return std::nullopt;
}

CommandLineOutcome UsageError(const QString& program, const QString& message) {
    return {2, {}, QStringLiteral("%1: %2; try '%1 --help'\n").arg(program, message), {}};
}

}  // namespace

// On Unix an argument is bytes, kept whole through Qt (see EscapedBytes.h).
#if defined(Q_OS_UNIX)

QString ArgumentFromBytes(std::string_view bytes) {
    const std::u16string text = TextOfBytes(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string BytesOfArgument(const QString& text) {
    const QStringView view(text);
    return BytesOfText({view.utf16(), static_cast<std::size_t>(view.size())});
}

#else

// Elsewhere the system hands over its own code page, and Qt reads that.
QString ArgumentFromBytes(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string BytesOfArgument(const QString& text) { return text.toLocal8Bit().toStdString(); }

#endif

QStringList ArgumentsFromBytes(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << ArgumentFromBytes(argv[i]);
    return arguments;
}

std::span<const QtOption> QtOptions() { return kQtOptions; }

std::optional<QString> QtOptionValue(const QStringList& arguments, std::string_view name) {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    std::optional<QString> value;
    for (const GivenOption& option : OptionsGiven(arguments)) {
        if (option.name != wanted || !option.qt || !option.qt->valueName) continue;
        // Qt leaves a value joined by "=" unread unless it reads the option so.
        if (option.joined && option.qt->joined)
            value = option.joined;
        else if (option.next)
            value = option.next;
    }
    return value;
}

QString ShownArgument(const QString& argument) {
    return QString::fromStdString(ShownFileName(BytesOfArgument(argument)));
}

CommandLineOutcome ParseCommandLine(const QStringList& arguments) {
    // A program started with no argv[0] at all has no options either.
    if (arguments.isEmpty()) return {};
    const QString program = ProgramName(arguments);

    QCommandLineParser parser;
    // Qt's options take one dash (-platform), and so do ours (-help).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Worm, an arcade game: steer a growing worm to the food and clear the levels."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption edit(
        QStringLiteral("edit"),
        QStringLiteral(
            "Keep the level editor open: a mouse release on the field toggles a wall, "
            "a click on Command1 (keys never click it) also prints the map as one line on "
            "standard output, and Return starts the game."));
    const QCommandLineOption levels(
        QStringLiteral("levels"),
        QStringLiteral(
            "Play the maps in <file> instead of the built-in ones: one map a line, "
            "540 characters of 0 and 1, the 18 rows of 30 with row 0 first; empty "
            "lines and lines starting with # are skipped. One file: a second --levels is "
            "refused."),
        QStringLiteral("file"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(edit);
    parser.addOption(levels);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.valueName) option.setValueName(QString::fromLatin1(qt.valueName));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return UsageError(program,
                              QStringLiteral("unknown option '%1'")
                                  .arg(ShownArgument(AsTyped(arguments, unknown.first()))));
        }
        // Qt's wording, as a clause of our one line: "missing value after '-platform'".
        QString message = parser.errorText();
        if (message.endsWith(QLatin1Char('.'))) message.chop(1);
        if (!message.isEmpty()) message[0] = message[0].toLower();
        return UsageError(program, message);
    }
    if (const std::optional<QString> joined = JoinedQtValue(arguments))
        return UsageError(program, *joined);
    if (parser.isSet(help)) {
        // Qt's first line names the executable only once a QCoreApplication
        // exists, and none does yet.
        QString text = QStringLiteral("Usage: %1 [options]\n").arg(program);
        text += parser.helpText().section(QLatin1Char('\n'), 1);
        text += QStringLiteral(
            "\nQt's own options, such as -platform, are accepted too, with the value after "
            "a space.\n");
        text += QStringLiteral(
            "\nExit status:\n"
            "  0  the game ended: Esc, the close box or the game-over box; or --help or --version\n"
            "  1  the game cannot start here: no display could be reached, or the hard limit\n"
            "     on open files (ulimit -Hn) leaves too few\n"
            "  2  a mistake on the command line or in the level file\n"
            "  3  standard output could not be written: a map that Command1 exported (the\n"
            "     game went on and said so at once), or the text of --help or --version\n");
        return {0, text, {}, {}, CommandLineOutcome::Answer::Help};
    }
    if (parser.isSet(version)) {
        // The command's own name, however it was started, as --version has it
        // everywhere: a script that reads it needs no argv[0].
        return {0,
                QStringLiteral("worm-arcade %1\n").arg(QString::fromLatin1(WORM_VERSION)),
                {},
                {},
                CommandLineOutcome::Answer::Version};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(program, QStringLiteral("unexpected argument '%1'")
                                       .arg(ShownArgument(parser.positionalArguments().first())));
    }
    // A second file would replace the first unread, unchecked: one file a game.
    if (parser.values(levels).size() > 1)
        return UsageError(program, QStringLiteral("--levels given more than once; the game plays "
                                                  "one level file, which may hold many maps"));
    CommandLineOutcome outcome;
    outcome.game.edit = parser.isSet(edit);
    if (parser.isSet(levels)) {
        LevelFile file = ReadLevelFile(BytesOfArgument(parser.value(levels)));
        if (!file.error.empty()) {
            // Back to the bytes the reader wrote, whatever they are.
            const QString error = ArgumentFromBytes(file.error);
            return {2, {}, QStringLiteral("%1: %2\n").arg(program, error), {}};
        }
        outcome.game.levels = std::move(file.maps);
    }
    return outcome;
}

std::optional<int> HandleCommandLine(int argc, char** argv, GameOptions& game) {
    CommandLineOutcome outcome = ParseCommandLine(ArgumentsFromBytes(argc, argv));
    if (!outcome.out.isEmpty()) {
        const bool help = outcome.answer == CommandLineOutcome::Answer::Help;
        StandardOutput out(1, help ? "the help" : "the version", std::cerr);
#ifdef SIGPIPE
        // A reader gone (`worm --help | true`) fails the write, which is said,
        // rather than ending the program without a word.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
#endif
        out << BytesOfArgument(outcome.out) << std::flush;
#ifdef SIGPIPE
        std::signal(SIGPIPE, previous);
#endif
        if (out.lost()) return OutputLost;
    }
    std::fputs(BytesOfArgument(outcome.err).c_str(), stderr);
    game = std::move(outcome.game);
    return outcome.exitCode;
}

}  // namespace worm
