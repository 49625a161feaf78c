#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace worm {

// The one home of the program's filters on Qt's messages. A filter is asked
// about each message Qt gives while its MessageFilter lives, the one that
// came last first; the first that takes a message (answers true) ends it,
// and a message that none takes goes on to the handler Qt had before the
// first filter came. The handler that asks them is installed once, with the
// first filter, and stays: filters come and go in any order, nested or not.
// Messages from any thread are asked about one at a time.
class MessageFilter final {
public:
    using Takes = std::function<bool(QtMsgType, const QMessageLogContext&, const QString&)>;

    explicit MessageFilter(Takes takes);
    ~MessageFilter();
    MessageFilter(const MessageFilter&) = delete;
    MessageFilter& operator=(const MessageFilter&) = delete;

    // Hands a message on as if this filter had not taken it: to the filters
    // that came before this one, then to Qt's handler. A filter that holds
    // messages for a while lets them go so.
    void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message) const;

private:
    Takes takes_;
};

}  // namespace worm
