#include "qt/MessageFilter.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace worm {

namespace {

struct Filters {
    // Recursive: a filter may pass a message on from inside its own answer.
    std::recursive_mutex mutex;
    std::vector<const MessageFilter::Takes*> registered;  // the first to come first
    QtMessageHandler qt = nullptr;                        // Qt's handler before ours
    bool installed = false;
};

// Never destroyed: Qt may give a message while the program's statics go.
Filters& TheFilters() {
    static Filters* const filters = new Filters;
    return *filters;
}

// Asks the filters that came before `below` (all of them for nullptr), the
// last first; Qt's handler gets the message if none takes it. Qt's handler
// writes, and may wait on a stalled reader: it runs with the filters free to
// come and go.
void Ask(const MessageFilter::Takes* below, QtMsgType type, const QMessageLogContext& context,
         const QString& message) {
    Filters& filters = TheFilters();
    QtMessageHandler qt = nullptr;
    {
        const std::lock_guard lock(filters.mutex);
        const auto end = std::find(filters.registered.begin(), filters.registered.end(), below);
        for (auto filter = end; filter != filters.registered.begin();)
            if ((**--filter)(type, context, message)) return;
        qt = filters.qt;
    }
    if (qt != nullptr) qt(type, context, message);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Ask(nullptr, type, context, message);
}

}  // namespace

MessageFilter::MessageFilter(Takes takes) : takes_(std::move(takes)) {
    Filters& filters = TheFilters();
    const std::lock_guard lock(filters.mutex);
    if (!std::exchange(filters.installed, true)) filters.qt = qInstallMessageHandler(Handle);
    filters.registered.push_back(&takes_);
}

MessageFilter::~MessageFilter() {
    Filters& filters = TheFilters();
    const std::lock_guard lock(filters.mutex);
    std::erase(filters.registered, &takes_);
}

void MessageFilter::passOn(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) const {
    Ask(&takes_, type, context, message);
}

}  // namespace worm
