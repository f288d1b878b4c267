// Functions to run on the main thread. Any thread may post; the frame loop drains
// the queue at the start of each frame, in arrival order. Functions posted while
// the loop is stopped wait for the next frame.
#pragma once

#include <cstddef>
#include <functional>

#include "nodes/node.h"

namespace eng {

class MainQueue {
public:
    static MainQueue& instance();

    void post(std::function<void()> fn);   // thread-safe
    // Bound to a node: skipped at the drain if the node has been deleted by
    // then (a dialog closed before the answer it waited for arrived). Make the
    // WeakRef on the main thread; the post itself may come from any thread.
    void post(WeakRef<Node> node, std::function<void(Node*)> fn);
    // Runs what was queued before the call (functions posted meanwhile wait for
    // the next drain). Main thread only.
    void drain();
    std::size_t pending() const;           // thread-safe
    void clear();                          // drops everything queued (tests)
};

}  // namespace eng
