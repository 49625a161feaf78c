#include "web/WebWindow.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "keys/KeyCodes.h"
#include "web/KeyNames.h"
#include "web/Page.h"

namespace worm {

namespace {

int64_t Now() { return static_cast<int64_t>(emscripten_get_now()); }

// The page's event types (page.js).
namespace Kind {
enum : int { None, KeyDown, MouseDown, MouseUp, Command1, Sight, FileOpened, BoxAnswered, Resized };
}  // namespace Kind

// More separate areas than this are painted as one.
constexpr size_t MostAreas = 32;

}  // namespace

struct WebWindow::Event {
    int type = Kind::None;
    double numbers[5] = {};
};

WebWindow::WebWindow(int levelFileLimit) : beat_(Now) {
    worm_page_open(levelFileLimit);
    hidden_ = worm_page_hidden() != 0;
    seen_ = !hidden_;
}

void WebWindow::reopen() {
    scene_ = {};
    handlers_ = nullptr;
    shown_ = false;
    closed_ = false;
    boxAnswered_ = false;
    resizePosted_ = false;
    outerWidth_ = outerHeight_ = 0;
    dirty_.clear();
    textBoxMade_ = false;
    beat_ = BeatTimer(Now);
}

bool WebWindow::EditorAsked() { return worm_page_edit() != 0; }

void WebWindow::ShowMessage(const std::string& line) { worm_page_message(line.c_str()); }

void WebWindow::attach(const Scene& scene, FormEvents& handlers) {
    scene_ = scene;
    handlers_ = &handlers;
    // The controls as they stand; from here on each change comes on its own.
    if (const PushButton* b = scene_.button) controlChanged(*b, ControlProperty::Visible);
    if (const TextBox* t = scene_.textBox) {
        worm_page_textbox_set(t->textSet().c_str());
        controlChanged(*t, ControlProperty::Visible);
    }
    followTimer();
}

void WebWindow::setCaption(const std::string& caption) {
    caption_ = caption;
    worm_page_title(caption_.c_str());
}

void WebWindow::setClientSize(int width, int height) { resizeTo(width, height); }

void WebWindow::setMinimumClientSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
}

void WebWindow::setOuterHeight(int twips) {
    outerHeight_ = PixelsFromTwips(twips);
    fitToOuter();
}

void WebWindow::setOuterWidth(int twips) {
    outerWidth_ = PixelsFromTwips(twips);
    fitToOuter();
}

// A page puts no decorations round the form: its outer size is its client
// size, never smaller than the game's layout, as a window with no manager.
void WebWindow::fitToOuter() {
    resizeTo(outerWidth_ > 0 ? std::max(minWidth_, outerWidth_) : width_,
             outerHeight_ > 0 ? std::max(minHeight_, outerHeight_) : height_);
}

void WebWindow::resizeTo(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    repaintAll_ = true;
    if (shown_) resizePosted_ = true;
}

void WebWindow::show() {
    if (shown_ || closed_) return;
    shown_ = true;
    worm_page_show();
    repaintAll_ = true;
    // Showing a window resizes it, as far as the game hears.
    resizePosted_ = true;
}

void WebWindow::close() {
    closed_ = true;
    beat_.stop();
}

void WebWindow::sizeChanged() {
    if (handlers_ != nullptr && !closed_) handlers_->Form_Resize();
}

void WebWindow::run() {
    while (!closed_) {
        dispatchPending();
        if (closed_) break;
        if (beat_.fire()) tick();
        if (closed_) break;
        waitForEvent(beat_.untilNext());
    }
}

void WebWindow::tick() {
    if (handlers_ == nullptr || closed_) return;
    ++ticksDelivered_;
    handlers_->Timer1_Timer();
}

void WebWindow::handlePendingEvents(double maxWait) {
    dispatchPending();
    if (closed_ || maxWait <= 0) return;
    waitForEvent(static_cast<int64_t>(std::ceil(maxWait * 1000)));
    dispatchPending();
}

void WebWindow::messageBox(const std::string& prompt) {
    worm_page_box_open(prompt.c_str());
    boxOpen_ = true;
    boxAnswered_ = false;
    for (;;) {
        dispatchPending();
        // A close of the page's game (a level file opened) answers it too.
        if (boxAnswered_ || closed_) break;
        waitForEvent(std::nullopt);
    }
    boxOpen_ = false;
    worm_page_box_close();
}

void WebWindow::waitForEvent(std::optional<int64_t> ms) {
    paint();
    if (worm_page_pending() > 0) return;
    worm_page_wait(ms ? static_cast<int>(std::min<int64_t>(*ms, 1 << 30)) : -1);
}

void WebWindow::dispatchPending() {
    for (;;) {
        if (std::exchange(resizePosted_, false)) sizeChanged();
        Event event;
        event.type = worm_page_take(event.numbers);
        if (event.type == Kind::None) return;
        dispatch(event);
    }
}

void WebWindow::dispatch(const Event& e) {
    const auto shift = static_cast<int16_t>(e.numbers[1]);
    // While the box is up the form takes no input: the game has ended, and
    // the box alone answers. Nor does a page out of sight: the player was
    // not aiming at it.
    const bool takesInput = handlers_ != nullptr && !closed_ && !boxOpen_;
    switch (e.type) {
        case Kind::KeyDown: {
            const int16_t code = GameKeyCode(TakePageString(worm_page_taken_text(0)),
                                             TakePageString(worm_page_taken_text(1)),
                                             static_cast<int>(e.numbers[0]));
            if (!takesInput || (hidden_ && code != Key::Esc)) return;
            // A held Space or Pause is one press: the repeats would toggle
            // the pause on and off and let the worm creep on.
            const bool repeat = e.numbers[4] != 0;
            if (repeat && (code == Key::Space || code == Key::Pause)) return;
            handlers_->Form_KeyDown(code, shift);
            return;
        }
        case Kind::MouseDown:
        case Kind::MouseUp: {
            if (!takesInput || hidden_) return;
            const auto button = static_cast<int16_t>(e.numbers[0]);
            const auto x = static_cast<float>(e.numbers[2]);
            const auto y = static_cast<float>(e.numbers[3]);
            if (e.type == Kind::MouseDown)
                handlers_->Form_MouseDown(button, shift, x, y);
            else
                handlers_->Form_MouseUp(button, shift, x, y);
            return;
        }
        case Kind::Command1:
            if (handlers_ != nullptr && !closed_ && scene_.button != nullptr &&
                scene_.button->visible())
                handlers_->Command1_Click();
            return;
        case Kind::Sight: {
            const bool hidden = e.numbers[0] != 0;
            if (hidden == hidden_) return;
            hidden_ = hidden;
            if (!hidden_ && !seen_) {
                seen_ = true;
                followTimer();
            }
            // Out of sight is as minimised to the game: a size change that pauses it.
            sizeChanged();
            return;
        }
        case Kind::FileOpened: {
            int size = 0;
            const std::unique_ptr<char, decltype(&std::free)> bytes(worm_page_taken_bytes(&size),
                                                                    &std::free);
            const std::string name = TakePageString(worm_page_taken_text(2));
            if (fileOpened_)
                fileOpened_(std::string_view(bytes.get(), static_cast<size_t>(size)), name);
            return;
        }
        case Kind::BoxAnswered:
            boxAnswered_ = true;
            return;
        case Kind::Resized:
            // Painted again if the pixel ratio changed (paint() checks).
            return;
        default:
            return;
    }
}

void WebWindow::invalidate(const Box& area) {
    if (!shown_ || repaintAll_) return;
    if (dirty_.size() >= MostAreas) {
        repaintAll_ = true;
        dirty_.clear();
        return;
    }
    dirty_.push_back(Covered(area));
}

void WebWindow::paint() {
    if (!shown_) return;
    const double ratio = worm_page_ratio();
    if (ratio != ratio_ || std::exchange(repaintAll_, false)) {
        ratio_ = ratio;
        // Setting the store's size clears it: all of it is painted again.
        const DevicePixels device(ratio_);
        worm_page_size(width_, height_, device.at(width_), device.at(height_));
        dirty_.assign(1, PixelRect{0, 0, width_, height_});
    }
    if (dirty_.empty()) return;
    const DevicePixels device(ratio_);
    worm_page_clip_begin();
    for (const PixelRect& area : dirty_) {
        const PixelRect d = device.touched(area);
        worm_page_clip_add(d.x, d.y, d.w, d.h);
    }
    worm_page_clip_end(FaceColour);
    PaintScene(scene_, dirty_, device);
    worm_page_paint_end();
    dirty_.clear();
    ++painted_;
}

void WebWindow::controlChanged(const PushButton& button, ControlProperty /*what*/) {
    const PixelRect g = Snapped(button.box());
    worm_page_button(g.x, g.y, g.w, g.h, button.caption().c_str(), button.visible() ? 1 : 0,
                     button.takesKeys() ? 1 : 0);
}

void WebWindow::controlChanged(const TextBox& box, ControlProperty what) {
    if (what == ControlProperty::Text) {
        worm_page_textbox_set(box.textSet().c_str());
        return;
    }
    // From its first showing on, the player's edits are the box's text.
    if (box.visible()) textBoxMade_ = true;
    const PixelRect g = Snapped(box.box());
    worm_page_textbox(g.x, g.y, g.w, g.h, box.visible() ? 1 : 0);
}

void WebWindow::controlChanged(const Timer& /*timer*/, ControlProperty /*what*/) { followTimer(); }

void WebWindow::followTimer() {
    if (const Timer* t = scene_.timer) beat_.follow(t->interval(), t->idle() || !seen_);
}

std::optional<std::string> WebWindow::editedText(const TextBox& box) const {
    if (&box != scene_.textBox || !textBoxMade_) return std::nullopt;
    return TakePageString(worm_page_textbox_value());
}

}  // namespace worm
