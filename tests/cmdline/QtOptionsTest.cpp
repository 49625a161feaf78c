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
// says whether the copy is true. Given each, with one dash and with two, with
// a value where the copy says it takes one (after a space, and joined by "=")
// and an argument of the game's after each, the application takes exactly
// those of any platform and of the one it runs on, joined only where the copy
// says Qt reads them so, and leaves the game's arguments and the rest.
TEST(QtOptions, QtTakesEachOptionThatTheCommandLineLetsPass) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    ASSERT_FALSE(platform.isEmpty()) << "QT_QPA_PLATFORM names the platform to ask";
    std::vector<std::string> arguments{"worm"};
    std::vector<std::string> left{"worm"};
    for (const QtOption& option : QtOptions()) {
        const bool here = !option.platform || platform == option.platform;
        for (const char* dashes : {"-", "--"}) {
            const std::string name = std::string(dashes) + option.name;
            std::vector<std::vector<std::string>> forms{{name}};
            if (option.valueName) {
                const std::string value = ValueFor(option.name, platform);
                forms = {{name, value}, {name + "=" + value}};
            }
            for (const std::vector<std::string>& given : forms) {
                arguments.insert(arguments.end(), given.begin(), given.end());
                const bool joined = given.size() == 1 && option.valueName;
                if (!here || (joined && !option.joined))
                    left.insert(left.end(), given.begin(), given.end());
                const std::string game = "after-" + given.front();
                arguments.push_back(game);
                left.push_back(game);
            }
        }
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
