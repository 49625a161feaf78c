#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qt/MessageFilter.h"
#include "qt/OneSize.h"

namespace worm::testing {
namespace {

// Who a test's message reached, in order: the filters by name, "qt" for the
// handler Qt had before any filter came.
std::vector<std::string> reached;

QtMessageHandler qtBefore = nullptr;
bool TestMessage(const QString& message) { return message.startsWith(QLatin1String("test:")); }
// Below every filter the program registers: installed before main, so the
// test main's own handler and the first filter find it there.
void QtHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (TestMessage(message))
        reached.emplace_back("qt");
    else
        qtBefore(type, context, message);
}
const bool installed = (qtBefore = qInstallMessageHandler(QtHandler), true);

// A filter named `who` that hears of the test's messages and takes those
// starting "test:" and `prefix`.
MessageFilter::Takes Taking(std::string who, std::string prefix) {
    return [who = std::move(who), prefix = "test:" + std::move(prefix)](
               QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!TestMessage(message)) return false;
        reached.push_back(who);
        return message.startsWith(QString::fromStdString(prefix));
    };
}

void Warn(const char* message) { qWarning("%s", message); }

// Filters come and go in any order, the last to come is asked first, and the
// first that takes a message ends it; what none takes reaches Qt's handler.
TEST(MessageFilter, TheLastToComeIsAskedFirstAndWhatNoneTakesReachesQt) {
    ASSERT_TRUE(installed);
    std::optional<MessageFilter> outer, inner;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* message;
        std::vector<std::string> reached;
    };
    const Step steps[] = {
        {"no filter", [] {}, "test:a", {"qt"}},
        {"a filter, its message",
         [&] { outer.emplace(Taking("outer", "a")); },
         "test:a",
         {"outer"}},
        {"a filter, another message", [] {}, "test:b", {"outer", "qt"}},
        {"a second filter, its message",
         [&] { inner.emplace(Taking("inner", "b")); },
         "test:b",
         {"inner"}},
        {"two filters, the first one's message", [] {}, "test:a", {"inner", "outer"}},
        {"two filters, neither's message", [] {}, "test:c", {"inner", "outer", "qt"}},
        {"from another thread",
         [] { std::thread([] { Warn("test:a"); }).join(); },
         nullptr,
         {"inner", "outer"}},
        {"the first gone before the second", [&] { outer.reset(); }, "test:a", {"inner", "qt"}},
        {"both gone", [&] { inner.reset(); }, "test:b", {"qt"}},
        // The same notice filtered in a scope inside another.
        {"the same filter twice",
         [&] {
             outer.emplace(Taking("outer", "a"));
             inner.emplace(Taking("inner", "a"));
         },
         "test:c",
         {"inner", "outer", "qt"}},
        {"the same filter twice, its message", [] {}, "test:a", {"inner"}},
        {"the inner one gone", [&] { inner.reset(); }, "test:a", {"outer"}},
        {"all gone", [&] { outer.reset(); }, "test:a", {"qt"}},
    };
    for (const Step& step : steps) {
        reached.clear();
        step.act();
        if (step.message != nullptr) Warn(step.message);
        EXPECT_EQ(reached, step.reached) << step.what;
    }
}

// A filter that held a message lets it go to those that came before it, and
// to Qt: never to itself nor to one that came after it.
TEST(MessageFilter, PassedOnReachesOnlyTheFiltersBeforeAndQt) {
    const MessageFilter first(Taking("first", "a"));
    const MessageFilter second(Taking("second", "b"));
    const MessageFilter third(Taking("third", "c"));
    const QMessageLogContext context;
    struct Case {
        const MessageFilter& from;
        const char* message;
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {second, "test:b", {"first", "qt"}},
        {second, "test:a", {"first"}},
        {third, "test:b", {"second"}},
        {first, "test:a", {"qt"}},
    };
    for (const Case& c : cases) {
        reached.clear();
        c.from.passOn(QtWarningMsg, context, QString::fromLatin1(c.message));
        EXPECT_EQ(reached, c.reached) << c.message;
    }
}

// A widget that answers its resize as the game answers one: with a hold.
class Resized final : public QWidget {
public:
    explicit Resized(QWidget& parent) : QWidget(&parent) {}
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize) onResize();
    }
};

// A hold inside a hold, as when the game gives its size again in answer to
// the resize that a hold made: a message that Qt gives inside the inner one
// still reaches Qt's handler, once.
TEST(HoldSizeMessages, OtherMessagesPassAHoldInsideAHold) {
    QWidget parent;
    Resized outer(parent);
    Resized inner(parent);
    outer.onResize = [&] { HoldSize(inner, outer.size() / 2); };
    inner.onResize = [] { Warn("test:inside"); };
    parent.show();
    reached.clear();
    HoldSize(outer, {40, 40});

    EXPECT_EQ(reached, std::vector<std::string>{"qt"});
    EXPECT_EQ(inner.size(), QSize(20, 20));
}

// A platform that takes no size limits (offscreen) says so on each change of
// them: not while a hold changes them, and as ever otherwise.
TEST(HoldSizeMessages, TheSizeHintNoticeGoesOnlyWhileAHoldChangesTheLimits) {
    QStringList heard;
    const MessageFilter below([&heard](QtMsgType, const QMessageLogContext&, const QString& m) {
        heard.push_back(m);
        return true;
    });
    const QString notice = QStringLiteral("This plugin does not support propagateSizeHints()");
    QWidget window;
    window.show();
    window.setFixedSize(70, 50);
    ASSERT_TRUE(heard.contains(notice)) << "the platform gives no notice to drop";
    heard.clear();
    HoldSize(window, {80, 60});
    EXPECT_EQ(window.size(), QSize(80, 60));
    EXPECT_FALSE(heard.contains(notice));
    window.hide();
}

}  // namespace
}  // namespace worm::testing
