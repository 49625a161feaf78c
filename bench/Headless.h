#pragma once

#include <string>

#include "game/Form1.h"
#include "platform/Clock.h"
#include "platform/MixingRandom.h"
#include "platform/Window.h"

namespace worm::bench {

// A window that draws nothing: what is left is the game's own work.
class NullWindow final : public Window {
public:
    long long invalidations = 0;

    void attach(const Scene&, FormEvents&) override {}
    void setCaption(const std::string& caption) override { caption_ = caption; }
    std::string caption() const override { return caption_; }
    int clientWidth() const override { return width_; }
    int clientHeight() const override { return height_; }
    void setClientSize(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    void setMinimumClientSize(int, int) override {}
    void setOuterHeight(int) override {}
    void setOuterWidth(int) override {}
    void show() override {}
    void close() override { closed_ = true; }
    bool closed() const override { return closed_; }
    void handlePendingEvents(double) override {}
    void messageBox(const std::string&) override {}
    void invalidate(const Box&) override { ++invalidations; }
    void controlsChanged() override {}

private:
    std::string caption_;
    int width_ = 0;
    int height_ = 0;
    bool closed_ = false;
};

// A clock that jumps a whole fly-in frame at every reading, so a load does its
// work without waiting.
class JumpingClock final : public Clock {
public:
    double secondsSinceMidnight() override { return now_ += 0.1; }

private:
    double now_ = 3600;
};

// A started game on the null window.
struct HeadlessGame {
    NullWindow window;
    JumpingClock clock;
    MixingRandom random{42};
    Form1 form{window, clock, random};

    HeadlessGame() { form.Form_Load(); }

    // Food out of the worm's reach, so every tick is an ordinary one: the
    // worm runs right along its row and wraps round for ever on map 0.
    void keepFoodAway() {
        form.state.FoodRow = 0;
        form.state.FoodCol = 0;
    }
};

}  // namespace worm::bench
