#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "cmdline/StandardOutput.h"

namespace worm {

// Text for a standard output whose reader may stall (a terminal in XOFF, a
// pipe nobody reads): each flush queues its text and returns at once, and a
// thread of its own writes the texts in order, each whole, through a
// StandardOutput, which says a failed write as ever. The game's thread never
// waits on its reader, so the window answers and the worm keeps its pace.
class QueuedOutput final : public std::ostream {
public:
    explicit QueuedOutput(StandardOutput& out);
    // Waits for the texts still queued: give them up before (std::_Exit) where
    // the reader may never take them.
    ~QueuedOutput() override;
    QueuedOutput(const QueuedOutput&) = delete;
    QueuedOutput& operator=(const QueuedOutput&) = delete;

    // The texts flushed and not yet written whole: queued, or being written.
    std::size_t waiting() const;
    // Whether a write failed (said on the output's diagnostics).
    bool lost() const { return out_.lost(); }
    // Runs `idle` on the writing thread, under the queue's lock, whenever the
    // last text waiting has been written: it may only pass the news on.
    void whenIdle(std::function<void()> idle);
    // Waits until no text is waiting.
    void drain();

private:
    struct Buffer final : public WholeTexts {
        QueuedOutput& owner;
        explicit Buffer(QueuedOutput& owner) : owner(owner) {}
        void flushed(std::string text) override { owner.push(std::move(text)); }
    };
    void push(std::string text);
    void writeAll();

    StandardOutput& out_;
    Buffer buffer_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    bool writing_ = false;  // a text taken off the queue is being written
    bool stopping_ = false;
    std::function<void()> idle_;
    std::thread thread_;  // started with the first text: most games write none
};

}  // namespace worm
