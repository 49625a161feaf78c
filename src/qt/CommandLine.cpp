/*
 * Turns the program's arguments into either a finished answer or the game's options, before any
 * QApplication exists. ParseCommandLine sets up a QCommandLineParser with the game's four options
 * and Qt's hidden ones. It then checks, in order, parse errors, help, version, stray arguments and
 * finally the level file, and the first that applies decides the outcome. HandleCommandLine
 * decodes argv, prints both texts and hands the options over.
 */
#include "qt/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>

#include "game/LevelFile.h"

namespace worm {
namespace {

// Options that QGuiApplication, QApplication and the platform plugins read
// from the same arguments later. Known here so that they are not refused, and
// hidden so that --help lists the game's options rather than Qt's.
struct QtOption {
    const char* name;
    const char* valueName;  // nullptr for a switch
};
// An entry with a value name takes a value, so '-platform xcb' consumes 'xcb' rather than leaving
// it as a stray argument. An option Qt reads that is missing here is refused as unknown.
constexpr QtOption kQtOptions[] = {
    {"platform", "name"},
    {"platformpluginpath", "path"},
    {"platformtheme", "theme"},
    {"plugin", "plugin"},
    {"qmljsdebugger", "options"},
    {"qwindowgeometry", "geometry"},
    {"qwindowicon", "icon"},
    {"qwindowtitle", "title"},
    {"session", "id"},
    {"reverse", nullptr},
    {"testability", nullptr},
    {"style", "style"},
    {"stylesheet", "file"},
    {"widgetcount", nullptr},
    // X11
    {"display", "display"},
    {"geometry", "geometry"},
    {"title", "title"},
    {"icon", "icon"},
    {"name", "name"},
    {"visual", "visual"},
    {"ncols", "count"},
    {"cmap", nullptr},
    {"nograb", nullptr},
    {"dograb", nullptr},
    {"sync", nullptr},
    // Windows
    {"dialogs", "dialogs"},
    {"fontengine", "engine"},
};

// argv[0] may be a path, so only its last part is used; one that is empty or ends in a separator
// falls back to worm.
QString ProgramName(const QStringList& arguments) {
    const QString name = QFileInfo(arguments[0]).fileName();
    return name.isEmpty() ? QStringLiteral("worm") : name;
}

// The unknown option as the player typed it, dashes included.
QString AsTyped(const QStringList& arguments, const QString& name) {
    // Skips argv[0] and ignores anything after '='. For '--levls=a.txt' the bare name compared is
    // 'levls', and '--levls' is what comes back.
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        const QString typed = bare;
        while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
        if (bare == name) return typed;
    }
    return name;
}

// Exit code 2 with one line on standard error: for program worm and message m, "worm: m; try 'worm
// --help'".
CommandLineOutcome UsageError(const QString& program, const QString& message) {
    return {2, {}, QStringLiteral("%1: %2; try '%1 --help'\n").arg(program, message), {}};
}

}  // namespace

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
        QStringLiteral("Keep the level editor open: a mouse release on the field toggles a wall, "
                       "Command1 also prints the map as one line on standard output, and Return "
                       "starts the game."));
    const QCommandLineOption levels(
        QStringLiteral("levels"),
        QStringLiteral("Play the maps in <file> instead of the built-in ones: one map a line, "
                       "540 characters of 0 and 1, the 18 rows of 30 with row 0 first; empty "
                       "lines and lines starting with # are skipped."),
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

    // Unknown options are named before any other parse error, and only the first of them.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return UsageError(
                program,
                QStringLiteral("unknown option '%1'").arg(AsTyped(arguments, unknown.first())));
        }
        // Qt's wording, as a clause of our one line: "missing value after '-platform'".
        QString message = parser.errorText();
        if (message.endsWith(QLatin1Char('.'))) message.chop(1);
        if (!message.isEmpty()) message[0] = message[0].toLower();
        return UsageError(program, message);
    }
    // Help is checked before version, stray arguments and the level file, so '-help' still answers
    // when the rest of the line is wrong.
    if (parser.isSet(help)) {
        // Qt's first line names the executable only once a QCoreApplication
        // exists, and none does yet.
        QString text = QStringLiteral("Usage: %1 [options]\n").arg(program);
        // Everything from Qt's second line on, dropping its own usage line.
        text += parser.helpText().section(QLatin1Char('\n'), 1);
        text += QStringLiteral("\nQt's own options, such as -platform, are accepted too.\n");
        text += QStringLiteral(
            "\nExit status:\n"
            "  0  the game ended: Esc, the close box or the game-over box; or --help or --version\n"
            "  1  no display could be reached\n"
            "  2  a mistake on the command line or in the level file\n");
        return {0, text, {}, {}};
    }
    if (parser.isSet(version)) {
        // WORM_VERSION is read as Latin-1 bytes.
        return {0, QStringLiteral("worm %1\n").arg(QString::fromLatin1(WORM_VERSION)), {}, {}};
    }
    // Only the first stray argument is named.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            program,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    CommandLineOutcome outcome;
    outcome.game.edit = parser.isSet(edit);
    if (parser.isSet(levels)) {
        // The path is turned back into the file system's byte encoding for reading, and the error
        // text is decoded the same way.
        LevelFile file = ReadLevelFile(QFile::encodeName(parser.value(levels)).toStdString());
        if (!file.error.empty()) {
            const QString error = QFile::decodeName(QByteArray::fromStdString(file.error));
            // Also exit code 2, but without the --help hint.
            return {2, {}, QStringLiteral("%1: %2\n").arg(program, error), {}};
        }
        outcome.game.levels = std::move(file.maps);
    }
    // Exit code left unset, so the game starts with these options.
    return outcome;
}

std::optional<int> HandleCommandLine(int argc, char** argv, GameOptions& game) {
    QStringList arguments;
    // Each argument is decoded from the locale's encoding, argv[0] included.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    CommandLineOutcome outcome = ParseCommandLine(arguments);
    // Standard output first, then standard error; an empty text writes nothing.
    std::fputs(outcome.out.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.err.toLocal8Bit().constData(), stderr);
    // The options are handed over even when the program stops here.
    game = std::move(outcome.game);
    if (game.edit) game.exports = &std::cout;
    // Unset means the game starts; 0 follows help and version, 2 a usage or level file error.
    return outcome.exitCode;
}

}  // namespace worm
