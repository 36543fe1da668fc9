#pragma once
// Blocks of a part handed from one thread to another, at most a few ahead, in order: the
// sheet inflated ahead of its reader and the patched sheet deflated behind its writer both
// pass their blocks through one of these. Either side may close it: the one that gives, when
// nothing more will come (what was given is still taken); the one that takes, when it wants no
// more (the giver learns it at its next block).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace formats {

template <typename Block> class BlockQueue {
public:
    explicit BlockQueue(std::size_t ahead) : ahead_(ahead) {}

    // Waits for room; false where the queue has been closed, the block then dropped.
    bool Give(Block&& block) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return closed_ || blocks_.size() < ahead_; });
        if (closed_) return false;
        blocks_.push_back(std::move(block));
        hold.unlock();
        changed_.notify_all();
        return true;
    }

    // Waits for a block; nothing once the queue is closed and every block given has been taken.
    std::optional<Block> Take() {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return closed_ || !blocks_.empty(); });
        if (blocks_.empty()) return std::nullopt;
        Block block = std::move(blocks_.front());
        blocks_.pop_front();
        hold.unlock();
        changed_.notify_all();
        return block;
    }

    void Close() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            closed_ = true;
        }
        changed_.notify_all();
    }

private:
    const std::size_t ahead_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Block> blocks_;
    bool closed_ = false;
};

} // namespace formats
