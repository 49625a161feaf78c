#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MixingRandom.h"
#include "platform/Window.h"

namespace worm::testing {

// A clock that moves on by `step` seconds at every reading and wraps at midnight.
class FakeClock final : public Clock {
public:
    double now = 0;
    double step = 0.01;
    int readings = 0;

    double secondsSinceMidnight() override;
};

// The real mixing generator, with every call recorded ("reseed", "draw") and
// optionally a script of values handed out before it.
class FakeRandom final : public Random {
public:
    explicit FakeRandom(uint64_t seed = 1) : real_(seed) {}

    std::vector<std::string> log;
    std::deque<double> script;

    void reseed(double clockSeconds) override;
    double next() override;

private:
    MixingRandom real_;
};

// Draws for FakeRandom's script.
// A draw u for which scale * u + offset comes out as near to `want` as double
// arithmetic allows, the way the game computes positions and colours from a
// draw. Often, but not always, that is `want` exactly.
double DrawGiving(double scale, double offset, double want);
// Draws that make the food's candidate land on a given 1-based cell.
inline double RowDraw(int row) { return (row - 0.5) / 17; }
inline double ColDraw(int col) { return (col - 0.5) / 29; }

// A headless window. "Handling pending events" runs what the test queued:
// post() for the next wait, atWait(n) for the n-th wait since start.
class FakeWindow final : public Window {
public:
    using Action = std::function<void()>;

    // What the game did to the window.
    int clientW = 0;
    int clientH = 0;
    bool minimised = false;
    bool shown = false;
    bool isClosed = false;
    int waits = 0;
    int ticksDelivered = 0;
    std::string title;
    std::vector<std::string> messages;
    std::vector<std::pair<char, int>> outerSizeLog;  // ('H' | 'W', twips), in call order
    // (width, height) in pixels, as asked: recorded, never applied to the sizes above.
    std::pair<int, int> minimumClient{0, 0};
    std::vector<Box> invalidated;
    // Off for the benchmarks: the record's growth is no work of the game's.
    bool recordInvalidated = true;
    Scene scene;
    FormEvents* handlers = nullptr;
    // Each control's change as the window heard of it, in order.
    struct ControlNotice {
        const void* control;
        ControlProperty what;
        bool operator==(const ControlNotice&) const = default;
    };
    std::vector<ControlNotice> controlNotices;
    // The real text box's text, once a test has the player type into it; the
    // box then takes each text the game sets.
    std::optional<std::string> typed;

    // Test hooks.
    void post(Action action) { pending_.push_back(std::move(action)); }
    void atWait(int n, Action action) { atWait_.emplace(n, std::move(action)); }
    void duringMessageBox(Action action) { inBox_.push_back(std::move(action)); }
    // A timer tick as the platform delivers it: only while the interval is set.
    void fireTimer();
    void minimise();
    void restore();
    void dragTo(int width, int height);

    // Window.
    void attach(const Scene& s, FormEvents& h) override;
    void setCaption(const std::string& caption) override { title = caption; }
    std::string caption() const override { return title; }
    int clientWidth() const override { return minimised ? 0 : clientW; }
    int clientHeight() const override { return clientH; }
    void setClientSize(int width, int height) override;
    void setMinimumClientSize(int width, int height) override { minimumClient = {width, height}; }
    void setOuterHeight(int twips) override;
    void setOuterWidth(int twips) override;
    void show() override;
    void close() override { isClosed = true; }
    bool closed() const override { return isClosed; }
    void handlePendingEvents(double maxWait) override;
    void messageBox(const std::string& prompt) override;
    void invalidate(const Box& area) override {
        if (recordInvalidated) invalidated.push_back(area);
    }
    void controlChanged(const PushButton& button, ControlProperty what) override {
        controlNotices.push_back({&button, what});
    }
    void controlChanged(const TextBox& box, ControlProperty what) override;
    void controlChanged(const Timer& timer, ControlProperty what) override {
        controlNotices.push_back({&timer, what});
    }
    std::optional<std::string> editedText(const TextBox&) const override { return typed; }

private:
    std::deque<Action> pending_;
    std::multimap<int, Action> atWait_;
    std::vector<Action> inBox_;
};

}  // namespace worm::testing
