#include "program/Application.h"

#include <QtGlobal>

#include "program/NoDisplay.h"
#include "program/TerminationSignals.h"
#include "qt/MessageFilter.h"

namespace worm {
namespace {

// Qt looks for a sandbox's file in the session's runtime folder as it starts,
// and where su, sudo, cron or ssh left XDG_RUNTIME_DIR unset it says so on
// every run and uses a folder of its own in /tmp. The game keeps nothing there
// and never asks for that folder: that notice alone goes, every other message
// passes on.
bool RuntimeFolderNotice(QtMsgType type, const QMessageLogContext& /*context*/,
                         const QString& message) {
    return type == QtWarningMsg &&
           message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    // For the rest of the program's life.
    static const MessageFilter runtimeFolderNotice(RuntimeFolderNotice);
    BeginStartup(argc, argv);
    auto app = std::make_unique<QApplication>(argc, argv);
    EndStartup();
    CloseOnTermination(*app);
    return app;
}

}  // namespace worm
