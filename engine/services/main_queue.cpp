#include "services/main_queue.h"

#include <deque>
#include <mutex>

namespace eng {

namespace {

struct QueueState {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
};

QueueState& state() {
    static QueueState s;
    return s;
}

}  // namespace

MainQueue& MainQueue::instance() {
    static MainQueue q;
    return q;
}

void MainQueue::post(std::function<void()> fn) {
    if (!fn) return;
    QueueState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.items.push_back(std::move(fn));
}

void MainQueue::post(WeakRef<Node> node, std::function<void(Node*)> fn) {
    if (!fn) return;
    // The cell is read only here, on the main thread, when the job runs.
    post([node = std::move(node), fn = std::move(fn)] {
        if (Node* n = node.get()) fn(n);
    });
}

void MainQueue::drain() {
    // Take the batch out under the lock and run it outside, so that a function
    // may post again (it runs on the next drain) without deadlocking.
    std::deque<std::function<void()>> batch;
    {
        QueueState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        batch.swap(s.items);
    }
    for (auto& fn : batch) fn();
}

std::size_t MainQueue::pending() const {
    QueueState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.items.size();
}

void MainQueue::clear() {
    std::deque<std::function<void()>> dropped;
    {
        QueueState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        dropped.swap(s.items);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace eng
