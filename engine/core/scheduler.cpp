#include "core/scheduler.h"

#include <algorithm>

#include "nodes/node.h"

namespace eng {

namespace {
// Frame times are sums of floats: forgive rounding when a period is reached.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& e : entries_)
        if (!e->dead && e->target == target && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Tick fn, double interval, bool repeat) {
    if (!target || !fn) return;
    if (interval < 0) interval = 0;
    if (Entry* e = find(target, key)) {
        e->fn = std::move(fn);
        e->interval = interval;
        e->repeat = repeat;
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = interval;
    e->repeat = repeat;
    e->madeInFrame = frame_;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) e->dead = true;
    sweep();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->dead = true;
    sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

std::size_t Scheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

void Scheduler::sweep() {
    if (ticking_) return;
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void Scheduler::tick(double dt, uint64_t frame) {
    frame_ = frame;
    ++ticking_;
    // Entries added by a call during this tick are not run until the next frame
    // (their madeInFrame is this frame), so iterating by index over a growing
    // vector is fine; shared_ptr keeps an entry alive while its call runs.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<Entry> e = entries_[i];
        if (e->dead || e->madeInFrame >= frame) continue;
        if (!e->target->isRunning()) continue;
        e->elapsed += dt;
        if (e->elapsed + kTimeSlack < e->interval) continue;
        float passed = static_cast<float>(e->elapsed);
        if (e->interval > 0) {
            e->elapsed -= e->interval;
            if (e->elapsed < 0 || e->elapsed >= e->interval) e->elapsed = 0;
        } else {
            e->elapsed = 0;
        }
        if (!e->repeat) e->dead = true;
        Tick fn = e->fn;   // the call may reschedule or unschedule its own key
        fn(passed);
    }
    --ticking_;
    sweep();
}

void Scheduler::clear() {
    for (auto& e : entries_) e->dead = true;
    sweep();
}

}  // namespace eng
