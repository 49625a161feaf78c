/*
 * Builds the QApplication between BeginStartup and EndStartup, then lets termination signals close
 * its window.
 */
#include "qt/Application.h"

#include "qt/NoDisplay.h"
#include "qt/TerminationSignals.h"

namespace worm {

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    BeginStartup(argc, argv);
    auto app = std::make_unique<QApplication>(argc, argv);
    EndStartup();
    CloseOnTermination(*app);
    return app;
}

}  // namespace worm
