#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/CommandLine.h"

namespace worm::testing {
namespace {

std::string Std(const QString& text) { return text.toStdString(); }

QString Joined(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndStop) {
    const struct {
        QStringList arguments;
        std::string firstLine;
        CommandLineOutcome::Answer answer = CommandLineOutcome::Answer::Help;
    } cases[] = {
        {{"worm", "--help"}, "Usage: worm [options]"},
        {{"worm", "-h"}, "Usage: worm [options]"},
        {{"worm", "-help"}, "Usage: worm [options]"},
        {{"/usr/bin/worm", "--help"}, "Usage: worm [options]"},
        {{"/usr/games/worm-arcade", "--help"}, "Usage: worm-arcade [options]"},
        {{"", "--help"}, "Usage: worm-arcade [options]"},  // no name: the installed one
        {{"worm", "-platform", "offscreen", "--help"}, "Usage: worm [options]"},
        // Named as the command is, however it was started.
        {{"worm", "--version"}, "worm-arcade " WORM_VERSION, CommandLineOutcome::Answer::Version},
        {{"worm", "-v"}, "worm-arcade " WORM_VERSION, CommandLineOutcome::Answer::Version},
    };
    for (const auto& c : cases) {
        const CommandLineOutcome outcome = ParseCommandLine(c.arguments);
        const std::string out = Std(outcome.out);
        EXPECT_EQ(outcome.exitCode, 0) << Std(Joined(c.arguments));
        EXPECT_EQ(out.substr(0, out.find('\n')), c.firstLine) << Std(Joined(c.arguments));
        EXPECT_EQ(out.back(), '\n') << Std(Joined(c.arguments));
        EXPECT_EQ(Std(outcome.err), "") << Std(Joined(c.arguments));
        EXPECT_EQ(outcome.answer, c.answer) << Std(Joined(c.arguments));
    }
}

TEST(CommandLine, HelpListsTheGameOptionsAndHidesQts) {
    const std::string help = Std(ParseCommandLine({"worm", "--help"}).out);
    for (const char* shown : {"--help", "--version"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown << " missing from:\n" << help;
    }
    for (const char* hidden : {"-platform ", "-qwindowgeometry", "-style", "-reverse"}) {
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden << " listed in:\n" << help;
    }
}

TEST(CommandLine, MistakesPrintOneLineNamingThemAndExitWithTwo) {
    const struct {
        QStringList arguments;
        std::string named;
    } cases[] = {
        {{"worm", "--frobnicate"}, "'--frobnicate'"},
        {{"worm", "-frobnicate"}, "'-frobnicate'"},
        {{"worm", "--frobnicate=3"}, "'--frobnicate'"},
        {{"worm", "-platform", "offscreen", "--frobnicate"}, "'--frobnicate'"},
        {{"worm", "--help", "--frobnicate"}, "'--frobnicate'"},
        {{"worm", "-platform"}, "'-platform'"},
        {{"worm", "level3"}, "'level3'"},
        {{"worm", "--", "-platform"}, "'-platform'"},
        // Qt 6.4 reads none of these, whatever older Qt did.
        {{"worm", "-sync"}, "'-sync'"},
        {{"worm", "-fontengine", "freetype"}, "'-fontengine'"},
        // A value joined by "=" that Qt would leave unread: what to type instead.
        {{"worm", "--platform=offscreen"},
         "'--platform' with its value after a space: --platform offscreen"},
        {{"worm", "-qwindowtitle=Worm"},
         "'-qwindowtitle' with its value after a space: -qwindowtitle Worm"},
        {{"worm", "-style", "fusion", "-display=:1"},
         "'-display' with its value after a space: -display :1"},
        {{"worm", "--help", "-platform=offscreen"}, "'-platform'"},
        {{"worm", "-qwindowgeometry=1x1\n"}, "-qwindowgeometry '1x1\\x0a'"},
        {{"worm", "-qwindowtitle=My Worm's"}, ": -qwindowtitle 'My Worm'\\''s';"},
        {{"worm", "--platform="}, ": --platform '';"},
        // A value after a space is the option's, whatever it looks like.
        {{"worm", "--levels", "-platform=x"}, "worm: -platform=x: "},
        // Line breaks and bytes that are not UTF-8 show escaped, keeping one line.
        {{"worm", "--fro\nb"}, "'--fro\\x0ab'"},
        {{"worm", "a\r\nb"}, "'a\\x0d\\x0ab'"},
    };
    for (const auto& c : cases) {
        const CommandLineOutcome outcome = ParseCommandLine(c.arguments);
        const std::string err = Std(outcome.err);
        EXPECT_EQ(outcome.exitCode, 2) << Std(Joined(c.arguments));
        EXPECT_EQ(Std(outcome.out), "") << Std(Joined(c.arguments));
        EXPECT_EQ(err.rfind("worm: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    }
}

TEST(CommandLine, QtOptionsAndNoOptionsStartTheGame) {
    const QStringList cases[] = {
        {"worm"},
        {},
        {"worm", "-platform", "offscreen"},
        {"worm", "--platform", "offscreen"},
        {"worm", "-platform", "xcb", "-display", ":1", "-dograb", "-nograb"},
        {"worm", "-qwindowgeometry", "608x450+10+10", "-qwindowtitle", "Worm"},
        {"worm", "-qwindowicon", "worm.png", "-testability"},
        {"worm", "-style", "fusion", "-stylesheet=game.qss", "-reverse", "-widgetcount"},
        {"worm", "-platformpluginpath", "/opt/qt", "-platformtheme", "gtk3", "-plugin", "evdev"},
        {"worm", "-session", "1234", "-qmljsdebugger=port:3768"},
        // Qt reads these three joined too; a value after a space may hold "=".
        {"worm", "--style=fusion", "--stylesheet=game.qss", "--qmljsdebugger=port:3768"},
        {"worm", "-qwindowtitle", "-platform=xcb"},
        // X11's own.
        {"worm", "-geometry", "608x450", "-title", "Worm", "-icon", "worm.png"},
        {"worm", "-name", "worm", "-visual", "33"},
    };
    for (const QStringList& arguments : cases) {
        const CommandLineOutcome outcome = ParseCommandLine(arguments);
        EXPECT_EQ(outcome.exitCode, std::nullopt) << Std(Joined(arguments));
        EXPECT_EQ(Std(outcome.out), "") << Std(Joined(arguments));
        EXPECT_EQ(Std(outcome.err), "") << Std(Joined(arguments));
    }
}

// The value each Qt option is given, as the command line reads the arguments
// that it lets pass (what the program names when no display answers): the
// last one given, and an option's value is never taken for an option.
TEST(CommandLine, QtOptionValueIsTheLastGivenAndNeverAnotherOptionsValue) {
    struct Case {
        QStringList arguments;
        const char* name;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {{"worm"}, "display", std::nullopt},
        {{"worm", "-platform", "xcb"}, "display", std::nullopt},
        {{"worm", "-display", ":7"}, "display", ":7"},
        {{"worm", "--display", ":7"}, "display", ":7"},
        {{"worm", "-display", ":5", "-display", ":7"}, "display", ":7"},
        {{"worm", "-platform", "wayland", "--platform", "xcb"}, "platform", "xcb"},
        // A value that looks like an option: a title.
        {{"worm", "-qwindowtitle", "-display", "-display", ":7"}, "display", ":7"},
        {{"worm", "-qwindowtitle", "-display", "-nograb"}, "display", std::nullopt},
        // A switch takes no value; the argument after it is the next option.
        {{"worm", "-reverse", "-platform", "offscreen"}, "platform", "offscreen"},
        {{"worm", "-reverse", "-nograb"}, "reverse", std::nullopt},
        // No value at all, one joined where Qt leaves it unread, and where it reads it.
        {{"worm", "-display"}, "display", std::nullopt},
        {{"worm", "-display", ":5", "-display"}, "display", ":5"},
        {{"worm", "-platform=xcb"}, "platform", std::nullopt},
        {{"worm", "-style", "fusion", "--style=windows"}, "style", "windows"},
        // Past "--" nothing is an option.
        {{"worm", "--", "-platform", "xcb"}, "platform", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QString> value = QtOptionValue(c.arguments, c.name);
        EXPECT_EQ(value ? std::optional(Std(*value)) : std::nullopt,
                  c.value ? std::optional(Std(*c.value)) : std::nullopt)
            << c.name << " in " << Std(Joined(c.arguments));
    }
}

// The level file's own checks are LevelFileTest's; here, that the command
// line reads the file it names and stops on a bad one.
TEST(CommandLine, LevelsAndEditReachTheGameAndABadFileStopsWithTwo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string empty(540, '0');
    std::string dotted = empty;
    dotted[0] = '1';
    const QString good = dir.filePath("good levels.txt");
    const QString bad = dir.filePath("bad.txt");
    for (const auto& [path, content] :
         {std::pair{good, "# mine\n" + empty + "\n" + dotted + "\n"}, {bad, empty + "\n0\n"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
    }

    const struct {
        QStringList arguments;
        bool edit;
        std::vector<std::string> levels;
    } starts[] = {
        {{"worm"}, false, {}},
        {{"worm", "--edit"}, true, {}},
        {{"worm", "--levels", good}, false, {empty, dotted}},
        {{"worm", "--levels=" + good, "--edit"}, true, {empty, dotted}},
        {{"worm", "-platform", "offscreen", "-levels", good}, false, {empty, dotted}},
    };
    for (const auto& c : starts) {
        const CommandLineOutcome outcome = ParseCommandLine(c.arguments);
        EXPECT_EQ(outcome.exitCode, std::nullopt) << Std(Joined(c.arguments));
        EXPECT_EQ(Std(outcome.err), "") << Std(Joined(c.arguments));
        EXPECT_EQ(outcome.game.edit, c.edit) << Std(Joined(c.arguments));
        EXPECT_EQ(outcome.game.levels, c.levels) << Std(Joined(c.arguments));
        EXPECT_EQ(outcome.game.exports, nullptr) << Std(Joined(c.arguments));
    }

    for (const QString& missing : {bad, dir.filePath("missing.txt")}) {
        const CommandLineOutcome outcome =
            ParseCommandLine({"/usr/games/worm", "--edit", "--levels", missing});
        const std::string err = Std(outcome.err);
        EXPECT_EQ(outcome.exitCode, 2) << err;
        EXPECT_EQ(Std(outcome.out), "");
        EXPECT_EQ(err.rfind("worm: " + Std(missing) + ":", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    }
    EXPECT_EQ(
        Std(ParseCommandLine({"worm", "--levels", bad}).err),
        "worm: " + Std(bad) + ":2: 1 character; a map has 540, its 18 rows of 30 on one line\n");

    const std::string help = Std(ParseCommandLine({"worm", "--help"}).out);
    for (const char* shown : {"--edit", "--levels <file>", "Return starts the game",
                              "Exit status:", "  3  standard output could not be written"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown << " missing from:\n" << help;

    // A second file is refused before either is read: the first is never
    // replaced unchecked.
    for (const QStringList& twice : {QStringList{"worm", "--levels", good, "--levels", good},
                                     QStringList{"worm", "--levels", bad, "-levels=" + good}}) {
        const CommandLineOutcome outcome = ParseCommandLine(twice);
        const std::string err = Std(outcome.err);
        EXPECT_EQ(outcome.exitCode, 2) << err;
        EXPECT_EQ(err.rfind("worm: --levels given more than once", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    }
}

// Linux file names are bytes: an argument keeps them all on its way through
// Qt, and well-formed UTF-8 reads as the text it is. (Which bytes read as
// what is EscapedBytesTest's table.)
TEST(CommandLine, ArgumentsKeepTheirBytes) {
    const std::string text = "Уровни \xF0\x9F\x82\x80.txt";
    EXPECT_EQ(ArgumentFromBytes(text), QString::fromUtf8(text));
    for (const std::string& bytes :
         {text, std::string("ok\xFFname.txt"), std::string("\xED\xA0\x80")})
        EXPECT_EQ(BytesOfArgument(ArgumentFromBytes(bytes)), bytes) << bytes;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = BytesOfArgument(dir.path()) + "/ok\xFFname.txt";
    const std::string map(540, '0');
    std::ofstream(path) << map << '\n';
    const char* argv[] = {"worm", "--levels", path.c_str()};
    const CommandLineOutcome outcome = ParseCommandLine(ArgumentsFromBytes(3, argv));
    EXPECT_EQ(Std(outcome.err), "");
    EXPECT_EQ(outcome.exitCode, std::nullopt);
    EXPECT_EQ(outcome.game.levels, std::vector<std::string>{map});
}

}  // namespace
}  // namespace worm::testing
