/*
 * Test doubles for the game's platform: a clock that moves a fixed step at each reading, a
 * generator that logs each call and hands out scripted draws before falling back to the real
 * mixing generator, and a headless window that records what the game does to it. The window runs
 * queued test actions only when the game waits for events or opens a message box. Its resize and
 * timer hooks call straight into the FormEvents handlers, so they do nothing until attach has run.
 */
#include "support/Fakes.h"

#include <cmath>

namespace worm::testing {

// Returns the reading before the step, so the first call gives `now` as set: with the default step
// of 0.01, three readings from 0 give 0, 0.01 and 0.02.
double FakeClock::secondsSinceMidnight() {
    ++readings;
    const double reading = now;
    now += step;
    // Past midnight only now and then: a benchmark reads this clock in its loop.
    if (now >= 24 * 3600.0) now = std::fmod(now, 24 * 3600.0);
    return reading;
}

void FakeRandom::reseed(double clockSeconds) {
    log.emplace_back("reseed");
    real_.reseed(clockSeconds);
}

double FakeRandom::next() {
    log.emplace_back("draw");
    // An empty script falls through to the real generator, so scripted values come first and the
    // ordinary sequence resumes after them.
    if (script.empty()) return real_.next();
    const double v = script.front();
    script.pop_front();
    return v;
}

void FakeWindow::attach(const Scene& s, FormEvents& h) {
    scene = s;
    handlers = &h;
}

void FakeWindow::setClientSize(int width, int height) {
    clientW = width;
    clientH = height;
}

void FakeWindow::setOuterHeight(int twips) {
    outerSizeLog.emplace_back('H', twips);
    clientH = PixelsFromTwips(twips);
}

void FakeWindow::setOuterWidth(int twips) {
    outerSizeLog.emplace_back('W', twips);
    clientW = PixelsFromTwips(twips);
}

void FakeWindow::controlChanged(const TextBox& box, ControlProperty what) {
    controlNotices.push_back({&box, what});
    if (what == ControlProperty::Text && typed) typed = box.textSet();
}

void FakeWindow::show() {
    if (shown) return;
    shown = true;
    // The first showing brings a resize event, handled at the next wait.
    post([this] {
        if (handlers != nullptr) handlers->Form_Resize();
    });
}

void FakeWindow::handlePendingEvents(double) {
    ++waits;
    std::deque<Action> now;
    // Swapping the queue out first means actions posted while these run wait for the next call
    // instead of running in this one.
    now.swap(pending_);
    auto [first, last] = atWait_.equal_range(waits);
    for (auto it = first; it != last; ++it) now.push_back(it->second);
    atWait_.erase(first, last);
    for (Action& a : now) a();
}

void FakeWindow::messageBox(const std::string& prompt) {
    messages.push_back(prompt);
    std::vector<Action> now;
    now.swap(inBox_);
    for (Action& a : now) a();
}

void FakeWindow::fireTimer() {
    if (isClosed || handlers == nullptr || scene.timer == nullptr || scene.timer->interval() <= 0)
        return;
    ++ticksDelivered;
    handlers->Timer1_Timer();
}

void FakeWindow::minimise() {
    minimised = true;
    if (handlers != nullptr) handlers->Form_Resize();
}

void FakeWindow::restore() {
    minimised = false;
    if (handlers != nullptr) handlers->Form_Resize();
}

void FakeWindow::dragTo(int width, int height) {
    clientW = width;
    clientH = height;
    if (handlers != nullptr) handlers->Form_Resize();
}

double DrawGiving(double scale, double offset, double want) {
    const double guess = (want - offset) / scale;
    double best = guess;
    double u = guess;
    // Starts 16 representable doubles below the guess and tries 33 in turn, the guess in the
    // middle, keeping the first with the smallest error.
    for (int i = 0; i < 16; ++i) u = std::nextafter(u, -1.0);
    for (int i = 0; i < 33; ++i, u = std::nextafter(u, 2.0)) {
        if (std::fabs(scale * u + offset - want) < std::fabs(scale * best + offset - want))
            best = u;
    }
    return best;
}

}  // namespace worm::testing
