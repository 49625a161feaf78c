#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/GameOptions.h"

namespace worm {

// What the command line asks for before any window exists.
struct CommandLineOutcome {
    std::optional<int> exitCode;  // set when the program stops here
    QString out;                  // for standard output
    QString err;                  // for standard error
    GameOptions game;             // what the game starts with otherwise
    // What `out` holds, named in the line that says it was lost.
    enum class Answer { None, Help, Version } answer = Answer::None;
};

// An argument as Qt reads it. On Unix a file name is bytes, not always UTF-8:
// they are read as game/EscapedBytes.h reads them, so that BytesOfArgument
// gives back exactly the bytes the shell passed, and the file opens.
QString ArgumentFromBytes(std::string_view bytes);
std::string BytesOfArgument(const QString& text);
QStringList ArgumentsFromBytes(int argc, const char* const* argv);

// An option that Qt reads from the same arguments once the application
// starts, "-name" or "--name", with its value after it where it takes one.
struct QtOption {
    const char* name;
    const char* valueName;  // nullptr for a switch
    const char* platform;   // the platform plugin that reads it; nullptr: Qt on any platform
    bool joined;            // Qt reads "-name=value" too; otherwise it leaves it unread
};
std::span<const QtOption> QtOptions();

// The value of Qt's option `name` ("platform", "display") in the arguments,
// argv[0] first, read as ParseCommandLine reads them: the value given last,
// each option that takes a value taking the argument after it, whatever that
// holds ("-qwindowtitle -display" gives the title "-display"). Nothing where
// the option is not given, or given only joined by "=" where Qt leaves that
// unread.
std::optional<QString> QtOptionValue(const QStringList& arguments, std::string_view name);

// An argument quoted in a message, shown as the level file's name is: a line
// break or a byte that is not UTF-8 in it must not break the message's line.
QString ShownArgument(const QString& argument);

// Reads the arguments, argv[0] first, and the level file that --levels names.
// Qt's own options pass untouched, so QApplication still sees them; anything
// else is a usage error, and so is a Qt option's value joined by "=" where
// Qt would leave it unread.
CommandLineOutcome ParseCommandLine(const QStringList& arguments);

// Prints what ParseCommandLine says and returns the exit code when the game
// must not start (OutputLost when the help or the version could not be
// written); otherwise fills in the game's options. Needs no display and no
// QApplication.
std::optional<int> HandleCommandLine(int argc, char** argv, GameOptions& game);

}  // namespace worm
