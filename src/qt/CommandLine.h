#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "game/GameOptions.h"

namespace worm {

// What the command line asks for before any window exists.
struct CommandLineOutcome {
    std::optional<int> exitCode;  // set when the program stops here
    QString out;                  // for standard output
    QString err;                  // for standard error
    GameOptions game;             // what the game starts with otherwise
};

// Reads the arguments, argv[0] first, and the level file that --levels names.
// Qt's own options pass untouched, so QApplication still sees them; anything
// else is a usage error.
CommandLineOutcome ParseCommandLine(const QStringList& arguments);

// Prints what ParseCommandLine says and returns the exit code when the game
// must not start; otherwise fills in the game's options, --edit's exports
// going to standard output. Needs no display and no QApplication.
std::optional<int> HandleCommandLine(int argc, char** argv, GameOptions& game);

}  // namespace worm
