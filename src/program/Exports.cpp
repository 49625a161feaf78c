#include "program/Exports.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include "cmdline/QueuedOutput.h"
#include "cmdline/StandardOutput.h"
#include "program/TerminationSignals.h"

namespace worm {

ExportsEnd AwaitExports(QueuedOutput& exports, std::ostream& diagnostics) {
    QEventLoop loop;
    // Long enough for a reader that is only slow, short of what a player
    // who asked the program to end would wait.
    QTimer lastChance;
    lastChance.setSingleShot(true);
    lastChance.setInterval(500);
    QObject::connect(&lastChance, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto giveUpSoon = [&lastChance] {
        if (!lastChance.isActive()) lastChance.start();
    };
    exports.whenIdle(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    OnTermination(giveUpSoon);
    if (TerminationCame()) giveUpSoon();
    if (exports.waiting() > 0) loop.exec();
    exports.whenIdle({});
    OnTermination({});

    const auto left = exports.waiting();
    if (left > 0) {
        diagnostics << "worm-arcade: " << left << (left == 1 ? " map" : " maps") << " not written"
                    << std::endl;
        return {OutputLost, true};
    }
    return {exports.lost() ? OutputLost : 0, false};
}

}  // namespace worm
