#pragma once
// How deep change handlers nest. A write from a handler runs the written field's
// handler inside it, so one keystroke sets off a chain; equal texts raising nothing
// is all that ends it. Counting the depth lets a test tell a chain that ends from
// one that only happens to end before the stack runs out.

namespace entry {

class ChangeNesting {
public:
    ChangeNesting() {
        if (++depth_ > deepest_) deepest_ = depth_;
    }
    ~ChangeNesting() { --depth_; }
    ChangeNesting(const ChangeNesting&) = delete;
    ChangeNesting& operator=(const ChangeNesting&) = delete;

    // The deepest nesting since the last reset (or since the start).
    static int Deepest() { return deepest_; }
    static void ResetDeepest() { deepest_ = depth_; }

private:
    static inline int depth_ = 0;
    static inline int deepest_ = 0;
};

} // namespace entry
