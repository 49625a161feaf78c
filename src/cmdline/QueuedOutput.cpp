/*
 * Flushed texts queue under one mutex. The first push starts a writing thread, and writeAll writes
 * each text in order through the StandardOutput, then wakes drain and runs the idle callback once
 * the queue empties. Texts still queued when the destructor raises stopping_ are still written
 * before the join returns.
 */
#include "cmdline/QueuedOutput.h"

#include <utility>

namespace worm {

QueuedOutput::QueuedOutput(StandardOutput& out) : std::ostream(nullptr), out_(out), buffer_(*this) {
    // The base is built before buffer_ exists, so the buffer can only be attached here.
    rdbuf(&buffer_);
}

QueuedOutput::~QueuedOutput() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void QueuedOutput::push(std::string text) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(text));
        // Starting the thread under the lock means two pushes can never both start one.
        if (!thread_.joinable()) thread_ = std::thread([this] { writeAll(); });
    }
    changed_.notify_all();
}

std::size_t QueuedOutput::waiting() const {
    const std::lock_guard lock(mutex_);
    // One text mid-write with two queued counts 3.
    return queue_.size() + (writing_ ? 1 : 0);
}

void QueuedOutput::whenIdle(std::function<void()> idle) {
    const std::lock_guard lock(mutex_);
    idle_ = std::move(idle);
}

void QueuedOutput::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void QueuedOutput::writeAll() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::string text = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Unlocked, push and waiting never wait on a stalled reader, and writing_ still keeps
        // drain waiting.
        lock.unlock();
        // The one place that may block, on this thread alone.
        out_ << text << std::flush;
        lock.lock();
        writing_ = false;
        if (queue_.empty()) {
            changed_.notify_all();
            if (idle_) idle_();
        }
    }
}

}  // namespace worm
