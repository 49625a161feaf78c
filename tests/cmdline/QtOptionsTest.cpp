#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <string>
#include <vector>

#include "cmdline/CommandLine.h"

namespace worm::testing {
namespace {

// A value Qt takes without a fuss: the platform it runs on, the display it
// is on.
std::string ValueFor(const std::string& option, const QByteArray& platform) {
    if (option == "platform") return platform.toStdString();
    if (option == "display") return qgetenv("DISPLAY").toStdString();
    if (option == "style") return "fusion";
    if (option == "geometry" || option == "qwindowgeometry") return "608x450+10+10";
    return "worm";
}

// The command line lets Qt's options pass, from a copy of them: Qt itself
// says whether the copy is true. Given each, with a value where the copy says
// it takes one and an argument of the game's after it, the application takes
// exactly those of any platform and of the one it runs on, and leaves the
// game's arguments and the other platforms' options.
TEST(QtOptions, QtTakesEachOptionThatTheCommandLineLetsPass) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    ASSERT_FALSE(platform.isEmpty()) << "QT_QPA_PLATFORM names the platform to ask";
    std::vector<std::string> arguments{"worm"};
    std::vector<std::string> left{"worm"};
    for (const QtOption& option : QtOptions()) {
        std::vector<std::string> given{std::string("-") + option.name};
        if (option.valueName) given.push_back(ValueFor(option.name, platform));
        arguments.insert(arguments.end(), given.begin(), given.end());
        if (option.platform && platform != option.platform)
            left.insert(left.end(), given.begin(), given.end());
        const std::string game = std::string("after-") + option.name;
        arguments.push_back(game);
        left.push_back(game);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    {
        const QApplication app(argc, argv.data());
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), platform.toStdString());
    }
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + argc), left);
}

}  // namespace
}  // namespace worm::testing
