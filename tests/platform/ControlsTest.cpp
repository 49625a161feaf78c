#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Controls.h"
#include "support/Fakes.h"

namespace worm::testing {
namespace {

using Notices = std::vector<FakeWindow::ControlNotice>;

// The window hears of each change of a control as it happens, naming the
// control and what of it changed, and of nothing that stayed as it was.
TEST(Controls, TellTheWindowWhatChangedAndNothingElse) {
    FakeWindow window;
    PushButton button("Command1", {24, 384, 49, 25}, true, &window);
    TextBox box("Text1", {8, 240, 577, 129}, false, &window);
    Timer timer(&window);
    struct Step {
        const char* name;
        std::function<void()> act;
        Notices heard;
    };
    const Step steps[] = {
        {"hiding the button",
         [&] { button.setVisible(false); },
         {{&button, ControlProperty::Visible}}},
        {"hiding it again", [&] { button.setVisible(false); }, {}},
        {"keeping keys off it",
         [&] { button.setTakesKeys(false); },
         {{&button, ControlProperty::TakesKeys}}},
        {"keeping them off again", [&] { button.setTakesKeys(false); }, {}},
        {"a new text", [&] { box.setText("0101"); }, {{&box, ControlProperty::Text}}},
        {"the same text", [&] { box.setText("0101"); }, {}},
        {"showing the box", [&] { box.setVisible(true); }, {{&box, ControlProperty::Visible}}},
        {"an interval", [&] { timer.setInterval(300); }, {{&timer, ControlProperty::Interval}}},
        {"the same interval", [&] { timer.setInterval(300); }, {}},
        {"idle", [&] { timer.setIdle(true); }, {{&timer, ControlProperty::Idle}}},
        {"idle again", [&] { timer.setIdle(true); }, {}},
    };
    for (const Step& s : steps) {
        window.controlNotices.clear();
        s.act();
        EXPECT_EQ(window.controlNotices, s.heard) << s.name;
    }
}

// What the player typed stays in the real box, and is the text box's text
// until the next text set replaces it, even one equal to the text set before.
TEST(Controls, TypedTextIsTheTextBoxsUntilTheNextSet) {
    FakeWindow window;
    TextBox box("Text1", {8, 240, 577, 129}, true, &window);
    box.setText("0101");
    window.typed = "0101 and more";
    EXPECT_EQ(box.text(), "0101 and more");
    window.controlNotices.clear();
    box.setText("0101");
    EXPECT_EQ(window.controlNotices, (Notices{{&box, ControlProperty::Text}}));
    EXPECT_EQ(box.text(), "0101");
}

}  // namespace
}  // namespace worm::testing
