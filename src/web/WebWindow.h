#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BeatTimer.h"
#include "platform/Window.h"
#include "web/CanvasPainting.h"

namespace worm {

// The game's window in a browser page: a canvas of one size for the form,
// the page's own button, text box and <dialog>, and an event loop that takes
// the page's events one at a time. The loop sleeps between events through
// Asyncify, so the game's blocking calls (the frame wait, the game-over box)
// wait as they do on the desktop, with the page alive meanwhile.
class WebWindow final : public Window {
public:
    // A file the player opened or dropped on the page: its first bytes, at
    // most `levelFileLimit` + 1, and its name.
    using FileOpened = std::function<void(std::string_view bytes, std::string_view name)>;

    explicit WebWindow(int levelFileLimit);

    // Ready for the next game: open, not shown, nothing attached. The page's
    // counts and what it has seen go on.
    void reopen();
    // Runs the window's events and the timer's ticks until the window closes.
    void run();

    void attach(const Scene& scene, FormEvents& handlers) override;
    void setCaption(const std::string& caption) override;
    std::string caption() const override { return caption_; }
    int clientWidth() const override { return hidden_ ? 0 : width_; }
    int clientHeight() const override { return height_; }
    void setClientSize(int width, int height) override;
    void setMinimumClientSize(int width, int height) override;
    void setOuterHeight(int twips) override;
    void setOuterWidth(int twips) override;
    void show() override;
    void close() override;
    bool closed() const override { return closed_; }
    void handlePendingEvents(double maxWait) override;
    void messageBox(const std::string& prompt) override;
    void invalidate(const Box& area) override;
    void controlChanged(const PushButton& button, ControlProperty what) override;
    void controlChanged(const TextBox& box, ControlProperty what) override;
    void controlChanged(const Timer& timer, ControlProperty what) override;
    std::optional<std::string> editedText(const TextBox& box) const override;

    // The page's address asks for the editor held open (?edit).
    static bool EditorAsked();
    void onFileOpened(FileOpened opened) { fileOpened_ = std::move(opened); }
    // A line for the player under the field; empty clears it.
    static void ShowMessage(const std::string& line);

    // What the page has done so far, over all its games.
    long painted() const { return painted_; }
    long ticksDelivered() const { return ticksDelivered_; }
    bool boxOpen() const { return boxOpen_; }
    // The page is out of sight: a hidden window to the game.
    bool outOfSight() const { return hidden_; }

private:
    struct Event;
    void dispatchPending();
    void dispatch(const Event& event);
    // Paints what changed, then sleeps until an event comes or `ms` have
    // passed (none: no limit).
    void waitForEvent(std::optional<int64_t> ms);
    void paint();
    void resizeTo(int width, int height);
    void fitToOuter();
    void followTimer();
    void tick();
    void sizeChanged();

    FileOpened fileOpened_;
    Scene scene_;
    FormEvents* handlers_ = nullptr;
    std::string caption_;
    int width_ = 0;
    int height_ = 0;
    int minWidth_ = 0;
    int minHeight_ = 0;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
    bool shown_ = false;
    bool closed_ = false;
    bool textBoxMade_ = false;
    bool boxOpen_ = false;
    bool boxAnswered_ = false;
    // A size change the game has not heard of yet, posted as Qt posts it.
    bool resizePosted_ = false;
    bool hidden_ = false;
    // No tick before the player has seen the page: one opened in a
    // background tab does not play on unseen.
    bool seen_ = false;
    BeatTimer beat_;
    // What to paint again, in CSS pixels; the whole canvas after a change
    // of size or pixel ratio.
    std::vector<PixelRect> dirty_;
    bool repaintAll_ = false;
    double ratio_ = 0;
    long painted_ = 0;
    long ticksDelivered_ = 0;
};

}  // namespace worm
